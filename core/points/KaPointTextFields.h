#pragma once
// Point fields as text and back, shared by the line and the block form of points.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>
#include <string_view>

class KaPoint;

// The integer the text starts with (after blanks and tabs, with an optional sign) in its low 32 bits, so
// that unsigned values read back whole; 0 when it starts with no digit.
std::uint32_t KaLow32(const char* text);

// How a text reads as a point id.
enum class KaIdText {
    NoNumber,   // it starts with no integer
    Fits,       // it starts with an integer from 0 to 4294967295
    DoesNotFit, // a negative number, one beyond 32 bits, or a number written otherwise that is no whole id
                // ("1e30", "12.5")
};
// The id the text starts with (after blanks and tabs, with an optional sign) into id, 0 unless it fits. Text
// after the digits that makes no other number is passed over: "12a" is 12, "12.0" is 12.
KASO_API KaIdText KaReadPointId(const char* text, std::uint32_t& id);

// The name in double quotes, UTF-8, with the characters that would end the quotes early coded.
std::string KaQuotedPointName(const std::wstring& name);

// The name held by the text between the quotes of a name field. Text that is no valid UTF-8 is taken as
// Windows-1252 when ansiFallback is set, the way 8-bit files made on Windows hold it.
std::wstring KaPointNameFromText(std::string_view text, bool ansiFallback);

// An id written as digits only (0 only when zeroIsId) becomes the point's id; any other text its name,
// and the numeric id of the alphanumeric text its id. False, and the point unchanged, for digits beyond the
// 32 bits of an id.
bool KaSetAlphaNumericId(KaPoint& point, const char* text, bool zeroIsId, bool ansiFallback);

// Replaces the whole flag word.
void KaSetFlagWord(KaPoint& point, std::uint32_t word);
