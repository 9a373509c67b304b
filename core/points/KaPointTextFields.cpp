#include "core/points/KaPointTextFields.h"

#include "core/points/KaPoint.h"
#include "core/textio/KaQuotedText.h"
#include "core/util/KaAlphaNumericId.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>

namespace {

bool IsUtf8(const std::string& text) { return wstring2string(string2wstring(text)) == text; }

bool IsDigitPointTextFields(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigitPointTextFields); }

// The first digit of the integer the text starts with, or null; negative tells the sign.
const char* IntegerStart(const char* text, bool& negative)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    return IsDigitPointTextFields(*text) ? text : nullptr;
}

} // namespace

std::uint32_t KaLow32(const char* text)
{
    bool negative = false;
    const char* digit = IntegerStart(text, negative);
    std::uint32_t value = 0;
    for (; digit && IsDigitPointTextFields(*digit); ++digit)
        value = value * 10 + static_cast<std::uint32_t>(*digit - '0');
    return negative ? 0u - value : value;
}

bool KaStartsWithInteger(const char* text)
{
    bool negative = false;
    return IntegerStart(text, negative) != nullptr;
}

std::string KaQuotedPointName(const std::wstring& name)
{
    return '"' + KaEncodeQuotedText(wstring2string(name)) + '"';
}

std::wstring KaPointNameFromText(std::string_view text, bool ansiFallback)
{
    const std::string decoded = KaDecodeQuotedText(text);
    return !ansiFallback || IsUtf8(decoded) ? string2wstring(decoded) : KaAnsiToWide(decoded);
}

void KaSetAlphaNumericId(KaPoint& point, const char* text, bool zeroIsId, bool ansiFallback)
{
    const std::string_view digits(text);
    if (AllDigits(digits)) {
        const unsigned int id = KaLow32(text);
        if (id != 0 || zeroIsId) {
            point.SetId(id);
            return;
        }
    }
    point.SetName(KaPointNameFromText(text, ansiFallback));
    point.SetId(static_cast<unsigned int>(GetIdFromAlphaNumericString(text)));
}

void KaSetFlagWord(KaPoint& point, std::uint32_t word)
{
    point.ClearFlag(~0);
    point.SetFlag(static_cast<int>(word));
}
