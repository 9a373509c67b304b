#pragma once
// Splitting a text line into tokens at a set of delimiter characters (runs of them count as one), and
// numbers read from tokens as atof and atoi read them in the "C" locale.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class KaTextTokens {
public:
    static constexpr std::size_t kMaxKept = 16;

    explicit KaTextTokens(std::string_view delimiters);

    // Splits line; keeps the first kMaxKept tokens and counts all.
    void Split(std::string_view line);
    std::size_t Count() const { return m_count; }
    // Token i (< kMaxKept); empty beyond the last.
    std::string_view operator[](std::size_t i) const { return i < m_count ? m_tokens[i] : std::string_view(); }
    // The last token; empty when there is none.
    std::string_view Last() const { return m_last; }

    // The leading number of the token (optional sign, digits, point, exponent, "inf", "nan"); 0 when it
    // starts with none.
    static double ToDouble(std::string_view token);
    // The leading integer of the token; 0 when it starts with none, the nearest limit when out of range.
    static std::int64_t ToInteger(std::string_view token);
    // The low 8 bits of ToInteger, as a colour byte.
    static int ToLowByte(std::string_view token) { return static_cast<int>(ToInteger(token) & 0xFF); }

private:
    std::array<bool, 256> m_delimiter{};
    std::array<std::string_view, kMaxKept> m_tokens;
    std::size_t m_count = 0;
    std::string_view m_last;
};
