#pragma once
// Cuts one line of GSI data into its words: a word starts with a digit, "?", "@" or "!" and ends at a
// blank or "*"; a carriage return or line feed ends the line.

#include "core/KasoExport.h"

#include <optional>
#include <string>
#include <string_view>

class KASO_API GsiLineItemizer {
public:
    // Keeps a copy of the line up to its first carriage return or line feed, however long it is.
    explicit GsiLineItemizer(std::string_view line);
    virtual ~GsiLineItemizer() = default;

    // The next word, or nothing when the line has no more. The first word runs to the first blank or
    // "*" after its start; one that starts with "!" is the rest of the line, and no word follows it. Each
    // further word runs to the first blank or "*" from its 16th character on, so that a blank inside
    // the data of a GSI-8 word does not cut it.
    std::optional<std::string_view> NextWord();

private:
    std::string m_line;
    std::size_t m_position = 0;
    bool m_first = true;
    bool m_done = false;
};
