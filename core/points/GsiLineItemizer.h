#pragma once
// Cuts a GSI line into its data words: carriage return and line feed end the line, blanks and '*' end a word,
// digits, '?', '@' and '!' start one; a line whose first word starts with '!' has no further words. Only the
// first MaxLine characters of a line count.

#include "core/KasoExport.h"

#include <string>
#include <string_view>
#include <vector>

class KASO_API GsiLineItemizer {
public:
    static constexpr std::size_t MaxLine = 1499;

    explicit GsiLineItemizer(std::string_view line);
    virtual ~GsiLineItemizer() = default;

    const std::vector<std::string>& Words() const { return m_words; }

private:
    std::vector<std::string> m_words;
};
