#pragma once
// Number fields of what an instrument sends, read whole: blanks (blank, tab, CR, LF) may stand around the
// number and nothing else. A field that is empty, longer than kMaxInstrumentField characters, not a number
// in full or not finite gives nothing, so garbage never becomes a value. The decimal point is "." whatever
// the locale. Units are the caller's: the values come back as the field writes them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Characters of the longest number field an instrument sends, blanks around it not counted.
inline constexpr std::size_t kMaxInstrumentField = 32;

// A decimal number: optional sign, digits with an optional decimal point, an optional exponent.
std::optional<double> ReadInstrumentNumber(std::string_view field);

// A whole number with an optional sign, in the range of int32_t.
std::optional<int32_t> ReadInstrumentInteger(std::string_view field);

// A fixed-column group of decimal digits only, no sign, point or blank (Topcon angle groups, GSI data).
std::optional<int64_t> ReadInstrumentDigits(std::string_view field);
