#pragma once
// Search, trimming, case mapping, replacement, splitting and number texts for 8-bit and wide strings.

#include "core/KasoExport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An empty part is always contained.
KASO_API bool StringContains(std::string_view text, std::string_view part);
KASO_API bool StringContains(std::wstring_view text, std::wstring_view part);
// Compares ASCII letters without case.
KASO_API bool StringContainsNoCase(std::wstring_view text, std::wstring_view part);

// Index of the first occurrence of part, -1 when it does not occur, 0 for an empty part.
KASO_API std::ptrdiff_t StringPos(std::string_view text, std::string_view part);
KASO_API std::ptrdiff_t StringPos(std::wstring_view text, std::wstring_view part);

// Number of positions that hold c.
KASO_API std::size_t StringFrequenzy(std::string_view text, char c);
KASO_API std::size_t StringFrequenzy(std::wstring_view text, wchar_t c);

// False for an empty prefix.
KASO_API bool StringStartsWith(std::string_view text, std::string_view prefix);
KASO_API bool StringStartsWith(std::wstring_view text, std::wstring_view prefix);

// Remove blanks, line feeds, carriage returns and tabs at the start, the end or both.
KASO_API void StringLeftTrim(std::string* text);
KASO_API void StringLeftTrim(std::wstring* text);
KASO_API void StringRightTrim(std::string* text);
KASO_API void StringRightTrim(std::wstring* text);
KASO_API void StringTrim(std::string* text);
KASO_API void StringTrim(std::wstring* text);

// Map A-Z and a-z only, whatever the locale; every other character stays.
KASO_API void StringToLower(std::string* text);
KASO_API void StringToLower(std::wstring* text);
KASO_API void StringToUpper(std::string* text);
KASO_API void StringToUpper(std::wstring* text);

// Replaces every occurrence of part from the left; inserted text is not searched again. An empty part
// changes nothing.
KASO_API std::string StringReplace(std::string_view text, std::string_view part, std::string_view replacement);
KASO_API std::wstring StringReplace(std::wstring_view text, std::wstring_view part, std::wstring_view replacement);
KASO_API std::string& StringReplace(std::string* text, std::string_view part, std::string_view replacement);
KASO_API std::wstring& StringReplace(std::wstring* text, std::wstring_view part, std::wstring_view replacement);

// The pieces between any of the delimiter characters, empty pieces included; an empty text gives one empty
// piece. A null wide text gives no pieces.
KASO_API std::vector<std::string> StringSplit(std::string_view text, std::string_view delimiters);
KASO_API std::vector<std::wstring> StringSplit(std::wstring_view text, std::wstring_view delimiters);
KASO_API std::vector<std::wstring> StringSplit(const wchar_t* text, const wchar_t* delimiters);

// Decimal text with the locale's monetary thousands separator ("," when it has none) between groups of
// three digits.
KASO_API std::wstring welitoa10(std::uint64_t value);
KASO_API std::string elitoa10(std::uint64_t value);
// The 32-bit value is taken as unsigned: -1 gives 4,294,967,295.
inline std::wstring welitoa10(std::int32_t value)
{
    return welitoa10(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
}
// The value with the given number of decimals, its integer digits grouped.
KASO_API std::wstring welitoa10(double value, int decimals);
KASO_API std::string elitoa10(double value, int decimals);

// strtok with quoting: a token that starts with quote runs to the next quote, delimiters included. The
// text is modified; a null text goes on where the last call on this thread stopped.
KASO_API char* strstok(char* text, const char* delimiters, char quote);

// Rounds to a multiple of step: mode < 0 downwards, 0 to the nearest (halves away from zero), > 0 one step
// further away from zero. A step of 0 leaves the value unchanged.
KASO_API double RoundValue(double value, double step, int mode);

KASO_API bool IsValidPointer(const void* pointer);
// Both ends included.
KASO_API bool IsInRange(double value, double low, double high);
