#pragma once
// Local date and time texts of seconds since 1970.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>

// "%Y-%m-%d  %H:%M:%S" of t; a t below 1000 (negative ones included) is no time and is written as its
// plain decimal number, as is a t that has no local time.
KASO_API std::wstring GetLocalTimeString(std::int64_t t);
KASO_API std::wstring GetLocalTimeString();

// "%Y-%m-%d__%H_%M_%S" of t, for file names.
KASO_API std::wstring GetLocalTimeStringForFilename(std::int64_t t);
KASO_API std::wstring GetLocalTimeStringForFilename();
