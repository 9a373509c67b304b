/*
 * Reads and writes decimal numbers with from_chars and to_chars, which ignore the locale.
 * ParsePointText splits at commas and hands the parts to ParseNumberText; both write their output
 * only on success, so the caller's value survives a failed parse.
 */
#include "cadhost/PointText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace cadhost {

bool ParseNumberText(const std::wstring& text, double& value)
{
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7F)
            return false;
        narrow += static_cast<char>(c);
    }
    std::size_t begin = narrow.find_first_not_of(" \t");
    std::size_t end = narrow.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const char* first = narrow.data() + begin;
    const char* last = narrow.data() + end + 1;
    // from_chars accepts a leading minus but no plus.
    if (*first == '+')
        ++first;
    double parsed = 0.0;
    // The text must be used up to its end, so "12a" fails; from_chars also reads "inf" and "nan",
    // which the finite check refuses.
    const auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || ptr != last || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParsePointText(const std::wstring& text, AcGePoint3d& point)
{
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        double value = 0.0;
        // An empty part is no number, so "1,,2" and "1,2," fail here, while "1,2,3,4" parses and
        // fails on the count below.
        if (!ParseNumberText(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start), value))
            return false;
        values.push_back(value);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (values.size() != 2 && values.size() != 3)
        return false;
    point = AcGePoint3d(values[0], values[1], values.size() == 3 ? values[2] : 0.0);
    return true;
}

std::string FormatNumber(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308.
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::wstring FormatNumberW(double value)
{
    const std::string text = FormatNumber(value);
    return std::wstring(text.begin(), text.end());
}

} // namespace cadhost
