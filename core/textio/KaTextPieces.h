#pragma once
// The pieces of a text between any of a set of delimiter characters, one at a time, as views into the
// text: nothing is copied, and a piece the caller does not take is never made.

#include "core/KasoExport.h"

#include <array>
#include <cstddef>
#include <string_view>

class KASO_API KaTextPieces {
public:
    // With skipEmpty false the pieces are those of StringSplit, empty ones included (an empty text gives
    // one empty piece); with skipEmpty true only the non-empty ones. text must outlive the pieces.
    KaTextPieces(std::string_view text, std::string_view delimiters, bool skipEmpty);

    // The next piece; false after the last.
    bool Next(std::string_view& piece);

private:
    bool IsDelimiter(char c) const { return m_delimiter[static_cast<unsigned char>(c)]; }

    std::string_view m_text;
    std::array<bool, 256> m_delimiter{};
    bool m_skipEmpty;
    // Where the next piece starts; past the end after the last.
    std::size_t m_from = 0;
};
