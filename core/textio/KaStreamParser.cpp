#include "core/textio/KaStreamParser.h"

#include <cstring>

const char* KaStreamParser::GetString()
{
    const char* text = m_parser.GetTokenString();
    const std::size_t length = strnlen(text, m_text.size() - 1);
    std::memcpy(m_text.data(), text, length);
    m_text[length] = '\0';
    Next();
    return m_text.data();
}
