#pragma once
// Name comparison of the lists: exact, or ignoring the case of letters independently of the process locale.

#include "core/KasoExport.h"

#include <string_view>

KASO_API bool KaNameEquals(std::wstring_view a, std::wstring_view b, bool exact);
