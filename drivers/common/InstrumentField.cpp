#include "drivers/common/InstrumentField.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
// Digits an int64_t holds whatever they are.
constexpr std::size_t kMaxDigits = 18;

std::string_view TrimBlanks(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The trimmed field without a leading '+', or nothing when it is empty, too long or signed twice.
std::optional<std::string_view> NumberText(std::string_view field)
{
    std::string_view text = TrimBlanks(field);
    if (text.empty() || text.size() > kMaxInstrumentField)
        return std::nullopt;
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-')
            return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<double> ReadInstrumentNumber(std::string_view field)
{
    const auto text = NumberText(field);
    if (!text)
        return std::nullopt;
    // The number starts with a digit or a point after its sign: no "inf", "nan" or hexadecimal digits.
    const std::string_view body = text->front() == '-' ? text->substr(1) : *text;
    if (body.empty() || !(IsDigit(body.front()) || body.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value,
                                              std::chars_format::general);
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> ReadInstrumentInteger(std::string_view field)
{
    const auto text = NumberText(field);
    if (!text)
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::optional<int64_t> ReadInstrumentDigits(std::string_view field)
{
    if (field.empty() || field.size() > kMaxDigits)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : field) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
