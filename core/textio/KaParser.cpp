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
    UpdateWordClasses();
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
    const char* const source = other.m_buffer.data();
    const std::size_t size = other.m_buffer.size();
    // Positions in the other parser's buffer point into this one's.
    const auto mapped = [source, size, this](const char* p) -> char* {
        return p && p >= source && p <= source + size ? m_buffer.data() + (p - source) : nullptr;
    };

    m_buffer = other.m_buffer;
    m_next = mapped(other.m_next);
    m_end = mapped(other.m_end);
    m_streamEnded = other.m_streamEnded;
    m_streamFailed = other.m_streamFailed;
    m_tokenStart = mapped(other.m_tokenStart);
    m_position = mapped(other.m_position);
    m_held = other.m_held;
    m_decPoint = other.m_decPoint;
    m_lookup = other.m_lookup;
    m_wordClasses = other.m_wordClasses;
    m_status = other.m_status;
    m_token = other.m_token;
    if (char* text = mapped(m_token.m_text))
        m_token.m_text = text;
    m_skipNextParse = other.m_skipNextParse;
    m_openBlocks = other.m_openBlocks;
}

std::istream& KaParser::ParseForToken(std::istream& stream)
{
    while (!Tokenize()) {
        if (m_position)
            continue;
        if (!ReadLine(stream)) {
            if (m_streamFailed)
                Throw(ParserErrorStream);
            SetToken(KaTokEOF, kBlank);
            m_status.m_status = ParserStatusEOF;
        }
    }
    return stream;
}

bool KaParser::ReadLine(std::istream& stream)
{
    m_tokenStart = m_position = nullptr;
    if (m_streamFailed)
        return false;
    if (m_next == m_end && !m_streamEnded && stream.fail()) {
        // Failed before this parser read from it: no line is counted.
        m_streamFailed = stream.bad() || !stream.eof();
        return false;
    }
    ++m_status.m_line;
    char* newline = nullptr;
    for (;;) {
        if (m_next != m_end)
            newline = static_cast<char*>(std::memchr(m_next, '\n', static_cast<std::size_t>(m_end - m_next)));
        if (newline || m_streamEnded || static_cast<std::size_t>(m_end - m_next) > LineBufferSize)
            break;
        ReadAhead(stream);
    }
    if (m_streamFailed || (!newline && m_next == m_end))
        return false;

    std::size_t length = static_cast<std::size_t>((newline ? newline : m_end) - m_next);
    if (length > 0 && m_next[length - 1] == '\r')
        --length;
    if (length >= LineBufferSize) {
        m_streamFailed = true;
        stream.setstate(std::ios::badbit);
        return false;
    }
    m_next[length] = '\0';
    m_tokenStart = m_position = m_next;
    m_next = newline ? newline + 1 : m_end;
    return true;
}

bool KaParser::ReadAhead(std::istream& stream)
{
    constexpr std::size_t kPiece = std::size_t{64} * 1024;
    if (m_buffer.empty()) {
        // A line that is not yet whole stays unread when the next piece comes, so the longest one fits.
        m_buffer.resize(kPiece + LineBufferSize + 2);
        m_next = m_end = m_buffer.data();
    }
    const auto unread = static_cast<std::size_t>(m_end - m_next);
    std::memmove(m_buffer.data(), m_next, unread);
    m_next = m_buffer.data();
    m_end = m_next + unread;
    const std::size_t room = m_buffer.size() - 1 - unread;
    stream.read(m_end, static_cast<std::streamsize>(room));
    const auto got = static_cast<std::size_t>(stream.gcount());
    m_end += got;
    *m_end = '\0';
    if (got < room) {
        m_streamEnded = true;
        m_streamFailed = stream.bad();
    }
    return got > 0;
}

void KaParser::SkipLine()
{
    // A character held for the dropped line must not land in the next one.
    m_held = 0;
    m_position = nullptr;
}

void KaParser::UpdateWordClasses()
{
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        std::uint8_t word = 0;
        if (c == '\0')
            word = kWordEnd;
        else if (Is(c, KaChSeparator))
            word = kWordEnd | kWordSeparator;
        else if (Is(c, KaChComment | KaChQuote | KaChBlockOpen | KaChBlockClose))
            word = kWordEnd;
        else if (c == m_decPoint)
            word = kWordDecPoint;
        else if (IsAsciiDigit(c))
            word = kWordDigit;
        else if (c == 'e' || c == 'E')
            word = kWordExponent;
        else if (IsAsciiLetter(c))
            word = kWordLetter;
        m_wordClasses[static_cast<unsigned char>(c)] = word;
    }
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
    while (m_wordClasses[static_cast<unsigned char>(*m_position)] & kWordSeparator)
        ++m_position;
    const char c = *m_position;
    m_tokenStart = m_position;
    if (!(m_wordClasses[static_cast<unsigned char>(c)] & kWordEnd)) {
        Word();
    } else if (c == '\0') {
        m_tokenStart = m_position = nullptr;
        return false;
    } else if (Is(c, KaChComment)) {
        SkipLine();
        return false;
    } else if (Is(c, KaChQuote)) {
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
    } else {
        const bool open = Is(c, KaChBlockOpen);
        ++m_position;
        SetToken(open ? KaTokBlockOpen : KaTokBlockClose, kBlank);
        if (open)
            ++m_openBlocks;
        else if (m_openBlocks > 0)
            --m_openBlocks;
    }
    ++m_status.m_token;
    return true;
}

void KaParser::Word()
{
    char* const word = m_position;
    std::uint8_t seen = 0;
    char* p = word;
    for (;; ++p) {
        const std::uint8_t type = m_wordClasses[static_cast<unsigned char>(*p)];
        if (!(type & (kWordEnd | kWordDecPoint | kWordExponent))) {
            seen |= type;
        } else if (type & kWordEnd) {
            break;
        } else if (type & kWordDecPoint) {
            *p = '.';
            seen |= kWordFloating;
        } else {
            // An exponent after a digit; before one, a letter.
            seen |= (seen & kWordDigit) ? kWordFloating : kWordLetter;
        }
    }
    if (*p == '\0') {
        m_position = p;
    } else if (m_wordClasses[static_cast<unsigned char>(*p)] & kWordSeparator) {
        *p = '\0';
        m_position = p + 1;
    } else {
        m_held = *p;
        *p = '\0';
        m_position = p;
    }
    if (seen & kWordLetter) {
        SetToken(KaTokKeyword, word);
        if (!IsAsciiLetter(*word))
            Throw(ParserErrorInvalidNumber);
    } else if (!(seen & kWordDigit)) {
        SetToken(KaTokOther, word);
    } else if (seen & kWordFloating) {
        SetToken(KaTokFloat, word);
        SetFloatToken(p);
    } else {
        SetToken(KaTokInt, word);
        SetIntToken();
    }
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

void KaParser::SetFloatToken(const char* end)
{
    // from_chars reads what atof reads, faster, except a leading "+" and what is out of range.
    const char* text = m_token.m_text;
    if (*text == '+' && text[1] != '-' && text[1] != '+')
        ++text;
    const std::from_chars_result result = std::from_chars(text, end, m_token.m_float);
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
    UpdateWordClasses();
}

void KaParser::SetTokenseperator(char c, bool on)
{
    if (on) {
        m_lookup.ClearFlags(c, KaChComment);
        m_lookup.SetFlags(c, KaChSeparator);
    } else {
        m_lookup.ClearFlags(c, KaChSeparator);
    }
    UpdateWordClasses();
}

void KaParser::SetDecPoint(char c)
{
    m_lookup.ClearFlags(c, KaChSeparator | KaChComment);
    m_decPoint = c;
    UpdateWordClasses();
}
