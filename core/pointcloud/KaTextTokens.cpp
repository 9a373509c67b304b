/*
 * Splits lines with a lookup table of delimiters and converts tokens to numbers without regard to
 * the locale. Tokens are views into the line given to Split, so they hold only as long as its text
 * does. The conversions are static and read a number at the start of a token, ignoring what
 * follows: "12abc" gives 12.
 */
#include "core/pointcloud/KaTextTokens.h"

#include <charconv>
#include <limits>

namespace {

// A leading "+" is taken by atof and atoi, but not by from_chars.
std::string_view WithoutPlus(std::string_view token)
{
    // "+-5" keeps its plus, so from_chars rejects it and the result is 0 rather than -5.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    return token;
}

} // namespace

KaTextTokens::KaTextTokens(std::string_view delimiters)
{
    // The cast keeps characters above 127 from becoming negative indexes.
    for (const char c : delimiters)
        m_delimiter[static_cast<unsigned char>(c)] = true;
}

void KaTextTokens::Split(std::string_view line)
{
    // Old views stay in m_tokens, but the reset count hides them from operator[].
    m_count = 0;
    m_last = {};
    const char* at = line.data();
    const char* const end = at + line.size();
    for (;;) {
        while (at != end && m_delimiter[static_cast<unsigned char>(*at)])
            ++at;
        if (at == end)
            return;
        const char* start = at;
        while (at != end && !m_delimiter[static_cast<unsigned char>(*at)])
            ++at;
        m_last = std::string_view(start, static_cast<std::size_t>(at - start));
        // Tokens past the limit are still counted and still update m_last.
        if (m_count < kMaxKept)
            m_tokens[m_count] = m_last;
        ++m_count;
    }
}

double KaTextTokens::ToDouble(std::string_view token)
{
    token = WithoutPlus(token);
    double value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() ? value : 0;
}

std::int64_t KaTextTokens::ToInteger(std::string_view token)
{
    token = WithoutPlus(token);
    std::int64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars leaves value unchanged on overflow, so the sign picks the limit; token[0] exists
    // because overflow takes digits.
    if (result.ec == std::errc::result_out_of_range)
        return token[0] == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return result.ec == std::errc() ? value : 0;
}
