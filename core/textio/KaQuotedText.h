#pragma once
// Text between the double quotes of a block text string, with the characters that would end it early
// written as codes, so that any text reads back unchanged.

#include "core/KasoExport.h"

#include <string>
#include <string_view>

// A double quote, a line feed and a carriage return become "%22", "%0A" and "%0D"; a "%" becomes "%25"
// only where the text after it would read as one of these codes. Any other text stays as it is.
KASO_API std::string KaEncodeQuotedText(std::string_view text);
// Turns the four codes back into their characters; every other "%" stays.
KASO_API std::string KaDecodeQuotedText(std::string_view text);
