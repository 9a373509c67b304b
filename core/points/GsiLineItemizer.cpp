#include "core/points/GsiLineItemizer.h"

namespace {

// The word of a GSI-8 line is 15 characters; a word's end is looked for from here on.
constexpr std::size_t kShortestWord = 15;

bool StartsWord(char c) { return (c >= '0' && c <= '9') || c == '?' || c == '@' || c == '!'; }

bool EndsWord(char c) { return c == ' ' || c == '*'; }

} // namespace

GsiLineItemizer::GsiLineItemizer(std::string_view line)
    : m_line(line.substr(0, line.find_first_of("\r\n")))
{
}

std::optional<std::string_view> GsiLineItemizer::NextWord()
{
    if (m_done)
        return std::nullopt;
    std::size_t start = m_position;
    while (start < m_line.size() && !StartsWord(m_line[start]))
        ++start;
    if (start >= m_line.size()) {
        m_done = true;
        return std::nullopt;
    }
    const bool first = m_first;
    m_first = false;
    if (first && m_line[start] == '!') {
        m_done = true;
        return std::string_view(m_line).substr(start);
    }
    std::size_t end = first ? start : start + kShortestWord;
    while (end < m_line.size() && !EndsWord(m_line[end]))
        ++end;
    m_position = end + 1;
    if (end >= m_line.size())
        m_done = true;
    return std::string_view(m_line).substr(start, end - start);
}
