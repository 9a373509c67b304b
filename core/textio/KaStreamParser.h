#pragma once
// A reader's stream and parser for a callback that takes its tokens one by one.

#include "core/KasoExport.h"
#include "core/textio/KaParser.h"

#include <array>
#include <cstdint>
#include <istream>

class KASO_API KaStreamParser {
public:
    KaStreamParser(std::istream& stream, KaParser& parser) : m_stream(stream), m_parser(parser) { m_text[0] = '\0'; }

    // Each takes the current token and then reads the next one; a token of the wrong type throws the
    // parser status without reading on.
    std::int32_t GetInt()
    {
        const std::int32_t value = m_parser.GetTokenInt();
        Next();
        return value;
    }
    // An integer or a float.
    double GetNumber()
    {
        const double value = m_parser.GetTokenNumber();
        Next();
        return value;
    }
    // The quoted string, copied into this object's buffer, which is returned.
    const char* GetString();

    // The current token as a number, without reading on.
    double PeekNumber() { return m_parser.GetTokenNumber(); }
    // Reads the next token, or keeps the current one when the parser's skip-next-parse flag is set (and
    // clears the flag).
    void Next()
    {
        if (m_parser.IsSkipNextParse())
            m_parser.SkipNextParse(false);
        else
            m_parser.ParseForToken(m_stream);
    }

    KaParser& GetParser() { return m_parser; }
    std::istream& GetStream() { return m_stream; }

private:
    std::istream& m_stream;
    KaParser& m_parser;
    // Only the copied string and its terminator are written.
    std::array<char, KaParser::LineBufferSize> m_text;
};
