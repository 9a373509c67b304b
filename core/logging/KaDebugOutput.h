#pragma once
// printf-style text to the debugger output (UTF-8).

#include "core/KasoExport.h"

// Texts longer than 9499 characters are cut. Return the number of characters written, or -1 when the
// format cannot be applied.
KASO_API int dbgprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
KASO_API int dbgprintf(const wchar_t* format, ...);

KASO_API void dbgputs(const char* text);
KASO_API void dbgputs(const wchar_t* text);
