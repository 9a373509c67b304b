#pragma once
// printf-style formatting into 8-bit and wide strings, without a length limit.

#include "core/KasoExport.h"

#include <cstdarg>
#include <string>

// Narrow text from %ls arguments is UTF-8 when the thread's character set cannot hold it, and so is the
// narrow text that %hs expects in a wide format. A formatting error gives the empty string.
KASO_API std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
KASO_API std::wstring StringPrintf(const wchar_t* format, ...);

KASO_API std::string StringVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
KASO_API std::wstring StringVPrintf(const wchar_t* format, va_list args);
