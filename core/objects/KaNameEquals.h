#pragma once
// Name comparison of the lists: exact, or ignoring the case of letters independently of the process locale.

#include "core/KasoExport.h"

#include <string>
#include <string_view>

KASO_API bool KaNameEquals(std::wstring_view a, std::wstring_view b, bool exact);
// The name with its letters in lower case: two names are equal ignoring case exactly when these are equal.
KASO_API std::wstring KaNameFolded(std::wstring_view name);
