#include "drivers/leica/CGsiReader.h"

namespace {

// A longer run of non-white characters can be no word; it is skipped whole as one invalid word.
constexpr std::size_t kMaxToken = 1023;

} // namespace

const CGsiWord* CGsiReader::NextWord(std::size_t& offset)
{
    std::size_t start = offset;
    while (start < m_text.size() && CGsiWord::IsWhiteSpace(m_text[start]))
        ++start;
    if (start < m_text.size() && m_text[start] == '*')
        ++start;
    std::size_t end = start;
    while (end < m_text.size() && !CGsiWord::IsWhiteSpace(m_text[end]))
        ++end;
    offset = end;
    const std::string_view token = m_text.substr(start, end - start);
    m_word = token.size() > kMaxToken ? CGsiWord() : CGsiWord(token);
    if (end == m_text.size() && !m_word.IsValid())
        return nullptr;
    return &m_word;
}
