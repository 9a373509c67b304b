#include "core/points/KaPointTextFields.h"

#include "core/points/KaPoint.h"
#include "core/textio/KaQuotedText.h"
#include "core/util/KaAlphaNumericId.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_text_fields {
namespace {

bool IsUtf8(const std::string& text) { return wstring2string(string2wstring(text)) == text; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// The first digit of the integer the text starts with, or null; negative tells the sign.
const char* IntegerStart(const char* text, bool& negative)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    return IsDigit(*text) ? text : nullptr;
}

} // namespace
} // namespace point_text_fields

std::uint32_t KaLow32(const char* text)
{
    bool negative = false;
    const char* digit = point_text_fields::IntegerStart(text, negative);
    std::uint32_t value = 0;
    for (; digit && point_text_fields::IsDigit(*digit); ++digit)
        value = value * 10 + static_cast<std::uint32_t>(*digit - '0');
    return negative ? 0u - value : value;
}

KaIdText KaReadPointId(const char* text, std::uint32_t& id)
{
    id = 0;
    bool negative = false;
    const char* digit = point_text_fields::IntegerStart(text, negative);
    if (!digit)
        return KaIdText::NoNumber;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    const char* after = digit;
    for (; point_text_fields::IsDigit(*after); ++after)
        value = std::min(value * 10 + static_cast<std::uint64_t>(*after - '0'), kLargest + 1);
    if (value > kLargest || (negative && value != 0))
        return KaIdText::DoesNotFit;
    if (*after == '.' || *after == 'e' || *after == 'E') {
        // A number in decimal or exponent form is an id only when it is that whole number.
        const char* start = negative ? digit - 1 : digit;
        const char* end = after + std::strlen(after);
        double number = 0;
        const auto [stop, error] = std::from_chars(start, end, number);
        if (stop == end && (error != std::errc() || number != static_cast<double>(value)))
            return KaIdText::DoesNotFit;
    }
    id = static_cast<std::uint32_t>(value);
    return KaIdText::Fits;
}

std::string KaQuotedPointName(const std::wstring& name)
{
    return '"' + KaEncodeQuotedText(wstring2string(name)) + '"';
}

std::wstring KaPointNameFromText(std::string_view text, bool ansiFallback)
{
    const std::string decoded = KaDecodeQuotedText(text);
    return !ansiFallback || point_text_fields::IsUtf8(decoded) ? string2wstring(decoded) : KaAnsiToWide(decoded);
}

bool KaSetAlphaNumericId(KaPoint& point, const char* text, bool zeroIsId, bool ansiFallback)
{
    const std::string_view digits(text);
    if (point_text_fields::AllDigits(digits)) {
        std::uint32_t id = 0;
        if (KaReadPointId(text, id) == KaIdText::DoesNotFit)
            return false;
        if (id != 0 || zeroIsId) {
            point.SetId(id);
            return true;
        }
    }
    point.SetName(KaPointNameFromText(text, ansiFallback));
    point.SetId(static_cast<unsigned int>(GetIdFromAlphaNumericString(text)));
    return true;
}

void KaSetFlagWord(KaPoint& point, std::uint32_t word)
{
    point.ClearFlag(~0);
    point.SetFlag(static_cast<int>(word));
}
