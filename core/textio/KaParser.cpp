#include "core/textio/KaParser.h"

#include "core/util/KaNumberText.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace {

char kBlank[] = " ";

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

KaParser::KaParser()
{
    m_lookup.SetFlags(" \t\n", KaChSeparator);
    m_lookup.SetFlags(";!", KaChComment);
    m_lookup.SetFlags('"', KaChQuote);
    m_lookup.SetFlags('{', KaChBlockOpen);
    m_lookup.SetFlags('}', KaChBlockClose);
}

KaParser::KaParser(const KaParser& other)
    : m_locale(other.m_locale)
{
    CopyFrom(other);
}

KaParser& KaParser::operator=(const KaParser& other)
{
    if (this != &other) {
        m_locale = other.m_locale;
        CopyFrom(other);
    }
    return *this;
}

KaParser::~KaParser() = default;

void KaParser::CopyFrom(const KaParser& other)
{
    const char* const source = other.m_line.data();
    const auto inside = [source, this](const char* p) { return p >= source && p < source + m_line.size(); };
    // Positions in the other parser's line point into this one's.
    const auto mapped = [source, this](const char* p) { return m_line.data() + (p - source); };

    m_line = other.m_line;
    m_tokenStart = inside(other.m_tokenStart) ? mapped(other.m_tokenStart) : nullptr;
    m_position = inside(other.m_position) ? mapped(other.m_position) : nullptr;
    m_held = other.m_held;
    m_decPoint = other.m_decPoint;
    m_lookup = other.m_lookup;
    m_status = other.m_status;
    m_token = other.m_token;
    if (inside(m_token.m_text))
        m_token.m_text = mapped(m_token.m_text);
    m_skipNextParse = other.m_skipNextParse;
    m_openBlocks = other.m_openBlocks;
}

std::istream& KaParser::ParseForToken(std::istream& stream)
{
    while (!Tokenize()) {
        if (m_position)
            continue;
        if (stream.fail()) {
            if (stream.bad() || !stream.eof())
                Throw(ParserErrorStream);
            SetToken(KaTokEOF, kBlank);
            m_status.m_status = ParserStatusEOF;
            continue;
        }
        ReadLine(stream);
    }
    return stream;
}

void KaParser::ReadLine(std::istream& stream)
{
    stream.getline(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    ++m_status.m_line;
    m_tokenStart = m_position = nullptr;
    if (stream.fail() && !stream.eof())
        return; // longer than the buffer: reported as a stream error
    std::streamsize length = stream.gcount();
    if (!stream.eof() && length > 0)
        --length; // the line feed
    if (length > 0 && m_line[static_cast<std::size_t>(length - 1)] == '\r')
        m_line[static_cast<std::size_t>(--length)] = '\0';
    if (length >= static_cast<std::streamsize>(LineBufferSize)) {
        stream.setstate(std::ios::badbit);
        return;
    }
    m_tokenStart = m_position = m_line.data();
}

void KaParser::SkipLine()
{
    m_position = nullptr;
}

bool KaParser::Tokenize()
{
    if (m_status.m_status == ParserStatusEOF)
        return true;
    if (!m_position)
        return false;
    if (m_held) {
        *m_position = m_held;
        m_held = 0;
    }
    while (*m_position && Is(*m_position, KaChSeparator))
        ++m_position;
    const char c = *m_position;
    if (c == '\0') {
        m_tokenStart = m_position = nullptr;
        return false;
    }
    if (Is(c, KaChComment)) {
        SkipLine();
        return false;
    }
    m_tokenStart = m_position;

    if (Is(c, KaChQuote)) {
        char* const text = m_position + 1;
        char* end = text;
        while (*end && !Is(*end, KaChQuote))
            ++end;
        if (*end == '\0') {
            SkipLine();
            SetToken(KaTokString, text);
            Throw(ParserErrorUnterminatedString);
        }
        *end = '\0';
        m_position = end + 1;
        SetToken(KaTokString, text);
    } else if (Is(c, KaChBlockOpen | KaChBlockClose)) {
        const bool open = Is(c, KaChBlockOpen);
        ++m_position;
        SetToken(open ? KaTokBlockOpen : KaTokBlockClose, kBlank);
        if (open)
            ++m_openBlocks;
        else if (m_openBlocks > 0)
            --m_openBlocks;
    } else {
        char* const word = m_position;
        int digits = 0;
        int letters = 0;
        bool floating = false;
        char* p = word;
        for (; *p && !Is(*p, KaChSeparator | KaChComment | KaChQuote | KaChBlockOpen | KaChBlockClose); ++p) {
            if (*p == m_decPoint) {
                *p = '.';
                floating = true;
            } else if (IsAsciiDigit(*p)) {
                ++digits;
            } else if ((*p == 'e' || *p == 'E') && digits > 0) {
                floating = true;
            } else if (IsAsciiLetter(*p)) {
                ++letters;
            }
        }
        if (*p == '\0') {
            m_position = p;
        } else if (Is(*p, KaChSeparator)) {
            *p = '\0';
            m_position = p + 1;
        } else {
            m_held = *p;
            *p = '\0';
            m_position = p;
        }
        if (letters > 0) {
            SetToken(KaTokKeyword, word);
            if (!IsAsciiLetter(*word))
                Throw(ParserErrorInvalidNumber);
        } else if (digits == 0) {
            SetToken(KaTokOther, word);
        } else if (floating) {
            SetToken(KaTokFloat, word);
            SetFloatToken();
        } else {
            SetToken(KaTokInt, word);
            SetIntToken();
        }
    }
    ++m_status.m_token;
    return true;
}

void KaParser::SetToken(eKaTokentype type, char* text)
{
    m_token.m_type = type;
    m_token.m_text = text;
}

void KaParser::SetIntToken()
{
    // As atoi reads it: a sign, then the digits up to the first other character.
    const char* p = m_token.m_text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::uint64_t magnitude = 0;
    bool exact = true;
    for (; IsAsciiDigit(*p); ++p) {
        if (magnitude >= (std::uint64_t{1} << 53) / 10)
            exact = false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const auto low = static_cast<std::uint32_t>(magnitude);
    m_token.m_int = static_cast<std::int32_t>(negative ? 0u - low : low);
    if (exact)
        m_token.m_float = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    else
        m_token.m_float = KaAtof(m_token.m_text);
}

void KaParser::SetFloatToken()
{
    // from_chars reads what atof reads, faster, except a leading "+" and what is out of range.
    const char* text = m_token.m_text;
    if (*text == '+' && text[1] != '-' && text[1] != '+')
        ++text;
    const std::from_chars_result result = std::from_chars(text, text + std::strlen(text), m_token.m_float);
    if (result.ec != std::errc())
        m_token.m_float = KaAtof(m_token.m_text);
}

const KaParserToken& KaParser::GetToken(eKaTokentype type)
{
    const eKaTokentype current = m_token.m_type;
    if (current == type || (type == KaTokNumber && (current == KaTokInt || current == KaTokFloat)))
        return m_token;
    if (current == KaTokEOF && type != KaTokNumber)
        throw m_status;
    Throw(ParserErrorNotSpecifiedToken);
}

void KaParser::Throw(eKaParserStatus status)
{
    m_status.m_status = status;
    throw m_status;
}

void KaParser::SetCommentChar(char c, bool on)
{
    if (on) {
        m_lookup.ClearFlags(c, KaChSeparator);
        m_lookup.SetFlags(c, KaChComment);
    } else {
        m_lookup.ClearFlags(c, KaChComment);
    }
}

void KaParser::SetTokenseperator(char c, bool on)
{
    if (on) {
        m_lookup.ClearFlags(c, KaChComment);
        m_lookup.SetFlags(c, KaChSeparator);
    } else {
        m_lookup.ClearFlags(c, KaChSeparator);
    }
}

void KaParser::SetDecPoint(char c)
{
    m_lookup.ClearFlags(c, KaChSeparator | KaChComment);
    m_decPoint = c;
}
