#include "core/textio/KaStreamParser.h"

#include <cstring>

KaStreamParser::KaStreamParser(std::istream& stream, KaParser& parser)
    : m_stream(stream)
    , m_parser(parser)
{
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
    std::strncpy(m_text.data(), m_parser.GetTokenString(), m_text.size() - 1);
    Next();
    return m_text.data();
}
