#include "core/textio/KaTextPieces.h"

KaTextPieces::KaTextPieces(std::string_view text, std::string_view delimiters, bool skipEmpty)
    : m_text(text), m_skipEmpty(skipEmpty)
{
    for (const char c : delimiters)
        m_delimiter[static_cast<unsigned char>(c)] = true;
}

bool KaTextPieces::Next(std::string_view& piece)
{
    const std::size_t size = m_text.size();
    if (m_skipEmpty)
        while (m_from < size && IsDelimiter(m_text[m_from]))
            ++m_from;
    // The last piece ends the text; when the text ends in a delimiter (or is empty) it is empty.
    if (m_from > size || (m_skipEmpty && m_from == size))
        return false;
    std::size_t end = m_from;
    while (end < size && !IsDelimiter(m_text[end]))
        ++end;
    piece = m_text.substr(m_from, end - m_from);
    m_from = end + 1;
    return true;
}
