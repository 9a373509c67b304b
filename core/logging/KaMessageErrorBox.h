#pragma once
// Modal error message box without owner window.

#include "core/KasoExport.h"

// Returns true.
KASO_API bool KaMessageErrorBox(const char* caption, const char* text);
KASO_API bool KaMessageErrorBox(const wchar_t* caption, const wchar_t* text);
