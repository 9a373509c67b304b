#include "core/textio/KaStreamParser.h"

#include <cstring>

KaStreamParser::KaStreamParser(std::istream& stream, KaParser& parser)
    : m_stream(stream)
    , m_parser(parser)
{
    m_text[0] = '\0';
}

void KaStreamParser::Next()
{
    if (m_parser.IsSkipNextParse())
        m_parser.SkipNextParse(false);
    else
        m_parser.ParseForToken(m_stream);
}

std::int32_t KaStreamParser::GetInt()
{
    const std::int32_t value = m_parser.GetTokenInt();
    Next();
    return value;
}

double KaStreamParser::GetNumber()
{
    const double value = m_parser.GetTokenNumber();
    Next();
    return value;
}

const char* KaStreamParser::GetString()
{
    const char* text = m_parser.GetTokenString();
    const std::size_t length = strnlen(text, m_text.size() - 1);
    std::memcpy(m_text.data(), text, length);
    m_text[length] = '\0';
    Next();
    return m_text.data();
}
