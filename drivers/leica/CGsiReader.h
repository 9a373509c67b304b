#pragma once
// Reads the GSI words of a text one after another from an offset.

#include "drivers/leica/CGsiWord.h"

#include <cstddef>
#include <string_view>

class CGsiReader {
public:
    explicit CGsiReader(std::string_view text) : m_text(text) {}

    // The next word from offset, or none at the end of the text; offset moves past the word's token.
    // White space separates words; the "*" that opens a GSI-16 record belongs to no word.
    const CGsiWord* NextWord(std::size_t& offset);

private:
    std::string_view m_text;
    CGsiWord m_word;
};
