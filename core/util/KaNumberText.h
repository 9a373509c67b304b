#pragma once
// Numbers read from and written to text with "." as decimal point, whatever the locale of process or thread,
// and written for the user to read.

#include "core/KasoExport.h"

#include <cstdarg>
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

// StringPrintfC for a text the user reads: a floating-point number that shows as zero shows without a minus
// ("0.000", never "-0.000"). Each conversion is written on its own, so the texts of %s and %ls arguments stay
// as they are; %n is not taken.
KASO_API std::string StringPrintfShown(const char* format, ...) __attribute__((format(printf, 1, 2)));
KASO_API std::wstring StringPrintfShown(const wchar_t* format, ...);
// StringPrintfShown with the arguments of a function that takes a format and its arguments itself.
KASO_API std::wstring StringVPrintfShown(const wchar_t* format, va_list args);
// An angle in gon as it is shown with the given decimals: brought into [0, 400) by whole turns, and 0 where it
// would show as 400, so that a full turn shows as 0. NaN and infinities stay as they are.
KASO_API double KaShownGon(double gon, int decimals);
