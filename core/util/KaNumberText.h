#pragma once
// Numbers read from and written to text with "." as decimal point, whatever the locale of process or thread.

#include "core/KasoExport.h"

#include <string>

// As atof, atoi and strtod in the "C" locale: leading white space is skipped and reading stops at the
// first character that does not fit. A null text reads as 0; KaAtoi clamps to the range of int.
KASO_API double KaAtof(const char* text);
KASO_API double KaAtof(const wchar_t* text);
KASO_API int KaAtoi(const char* text);
KASO_API int KaAtoi(const wchar_t* text);
KASO_API double KaStrtod(const char* text, char** end);
KASO_API double KaStrtod(const wchar_t* text, wchar_t** end);

// StringPrintf in the "C" locale.
KASO_API std::string StringPrintfC(const char* format, ...) __attribute__((format(printf, 1, 2)));
KASO_API std::wstring StringPrintfC(const wchar_t* format, ...);
