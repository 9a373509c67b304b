#pragma once
// Numeric ids of alphanumeric point names: the name's digits plus an offset per letter part.

#include "core/KasoExport.h"

#include <string>

// The digits of text read as a decimal number, plus the offset of the remaining characters (the letter
// part) in a process-wide table: each new letter part gets the next multiple of 1000, starting at 1000,
// and keeps it. Without a letter part the number alone. The 8-bit and the wide overload keep separate
// tables. A null text gives 0.
KASO_API int GetIdFromAlphaNumericString(const char* text);
KASO_API int GetIdFromAlphaNumericString(const std::wstring& text);

// Empties both tables, so that the next letter part gets 1000 again.
KASO_API void ResetAlphaNumericIdTables();
