#include "core/textio/KaParser.h"

#include "core/util/KaNumberText.h"

#include <algorithm>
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
        return p && p >= source && p < source + size ? m_buffer.data() + (p - source) : nullptr;
    };

    m_buffer = other.m_buffer;
    m_lineStart = mapped(other.m_lineStart);
    m_whole = mapped(other.m_whole);
    m_checked = mapped(other.m_checked);
    m_end = mapped(other.m_end);
    m_streamEnded = other.m_streamEnded;
    m_streamFailed = other.m_streamFailed;
    m_position = mapped(other.m_position);
    m_held = other.m_held;
    m_decPoint = other.m_decPoint;
    m_lookup = other.m_lookup;
    m_wordClasses = other.m_wordClasses;
    m_crClass = other.m_crClass;
    m_stringStops = other.m_stringStops;
    m_status = other.m_status;
    m_token = other.m_token;
    if (char* text = mapped(m_token.m_text))
        m_token.m_text = text;
    m_skipNextParse = other.m_skipNextParse;
    m_openBlocks = other.m_openBlocks;
}

std::istream& KaParser::ParseForToken(std::istream& stream)
{
    if (m_status.m_status == ParserStatusEOF)
        return stream;
    if (m_streamFailed)
        Throw(ParserErrorStream);
    bool more = m_position || BeginLine(stream, nullptr);
    if (m_held) {
        *m_position = m_held;
        m_held = 0;
    }
    while (more) {
        // Walked in a local: the member is stored once, not at every byte.
        char* p = m_position;
        while (m_wordClasses[static_cast<unsigned char>(*p)] & kWordSeparator)
            ++p;
        m_position = p;
        unsigned type = m_wordClasses[static_cast<unsigned char>(*p)];
        if (type & kCarriageReturn)
            type = IsLineEndCr(p) ? unsigned{kWordEnd | kLineEnd} : unsigned{m_crClass};
        if (!(type & kWordEnd)) {
            Word();
            break;
        }
        if (type & kLineEnd) {
            more = NextLine(stream);
            continue;
        }
        if (Is(*p, KaChComment)) {
            SkipLine();
            continue;
        }
        if (Is(*p, KaChQuote)) {
            char* const text = p + 1;
            char* end = text;
            for (;; ++end) {
                while (!m_stringStops[static_cast<unsigned char>(*end)])
                    ++end;
                if (*end != '\r' || IsLineEndCr(end) || Is('\r', KaChQuote))
                    break;
            }
            if (!Is(*end, KaChQuote)) {
                // The line end stays for the next token.
                if (*end != '\0') {
                    m_held = *end;
                    *end = '\0';
                }
                m_position = end;
                SetToken(KaTokString, text);
                Throw(ParserErrorUnterminatedString);
            }
            *end = '\0';
            m_position = end + 1;
            SetToken(KaTokString, text);
            break;
        }
        const bool open = Is(*p, KaChBlockOpen);
        ++m_position;
        SetToken(open ? KaTokBlockOpen : KaTokBlockClose, kBlank);
        if (open)
            ++m_openBlocks;
        else if (m_openBlocks > 0)
            --m_openBlocks;
        break;
    }
    if (!more) {
        if (m_streamFailed)
            Throw(ParserErrorStream);
        SetToken(KaTokEOF, kBlank);
        m_status.m_status = ParserStatusEOF;
        return stream;
    }
    ++m_status.m_token;
    return stream;
}

bool KaParser::NextLine(std::istream& stream)
{
    char* const end = *m_position == '\n' ? m_position : LineEnd(m_position);
    if (end != m_end)
        return BeginLine(stream, end + 1);
    // The end of the stream. As with a line-by-line read, the read that finds nothing more counts as a
    // line, unless the last line is empty: then it was that read.
    if (m_lineStart != m_end) {
        ++m_status.m_line;
        m_lineStart = m_end;
    }
    m_position = m_end;
    return false;
}

bool KaParser::BeginLine(std::istream& stream, char* start)
{
    if (!start && stream.fail()) {
        // Failed before this parser read from it: no line is counted.
        m_streamFailed = stream.bad() || !stream.eof();
        return false;
    }
    ++m_status.m_line;
    m_lineStart = start;
    while (m_lineStart == m_whole && !m_streamEnded) {
        ReadAhead(stream);
        if (m_lineStart == m_whole && !m_streamEnded && static_cast<std::size_t>(m_end - m_lineStart) > LineBufferSize)
            break; // too long
    }
    if (m_streamFailed)
        return false;
    m_position = m_lineStart;

    // Checked in pieces: no line that starts before the last line feed of a piece is too long.
    if (m_lineStart < m_checked)
        return true;
    const std::size_t piece = std::min(LineBufferSize, static_cast<std::size_t>(m_end - m_lineStart));
    if (const void* last = ::memrchr(m_lineStart, '\n', piece)) {
        m_checked = static_cast<char*>(const_cast<void*>(last)) + 1;
        return true;
    }
    const char* const end = LineEnd(m_lineStart);
    auto length = static_cast<std::size_t>(end - m_lineStart);
    if (length > 0 && m_lineStart[length - 1] == '\r')
        --length;
    if (length >= LineBufferSize) {
        m_streamFailed = true;
        stream.setstate(std::ios::badbit);
        return false;
    }
    return true;
}

bool KaParser::ReadAhead(std::istream& stream)
{
    constexpr std::size_t kPiece = std::size_t{64} * 1024;
    if (m_buffer.empty()) {
        // The unread part of a line stays when the next piece comes, so the longest line fits.
        m_buffer.resize(kPiece + LineBufferSize + 2);
        m_lineStart = m_whole = m_checked = m_end = m_buffer.data();
    }
    const auto kept = static_cast<std::size_t>(m_end - m_lineStart);
    std::memmove(m_buffer.data(), m_lineStart, kept);
    m_lineStart = m_checked = m_buffer.data();
    m_end = m_lineStart + kept;
    const std::size_t room = m_buffer.size() - 1 - kept;
    stream.read(m_end, static_cast<std::streamsize>(room));
    const auto got = static_cast<std::size_t>(stream.gcount());
    m_end += got;
    *m_end = '\0';
    if (got < room) {
        m_streamEnded = true;
        m_streamFailed = stream.bad();
    }
    if (m_streamEnded) {
        m_whole = m_end;
    } else {
        const void* last = ::memrchr(m_lineStart, '\n', static_cast<std::size_t>(m_end - m_lineStart));
        m_whole = last ? static_cast<char*>(const_cast<void*>(last)) + 1 : m_lineStart;
    }
    return got > 0;
}

char* KaParser::LineEnd(char* p) const
{
    auto* newline = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(m_end - p)));
    return newline ? newline : m_end;
}

void KaParser::SkipLine()
{
    if (!m_position)
        return;
    // A character held back may be the line end itself.
    if (m_held) {
        *m_position = m_held;
        m_held = 0;
    }
    m_position = LineEnd(m_position);
}

void KaParser::UpdateWordClasses()
{
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        std::uint8_t word = 0;
        if (c == '\0' || c == '\n')
            word = kWordEnd | kLineEnd;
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
        if (c == '\r') {
            m_crClass = word;
            word |= kWordEnd | kCarriageReturn;
        }
        m_wordClasses[static_cast<unsigned char>(c)] = word;
        m_stringStops[static_cast<unsigned char>(c)] = c == '\n' || c == '\0' || c == '\r' || Is(c, KaChQuote);
    }
}

void KaParser::Word()
{
    char* const word = m_position;
    unsigned seen = 0;
    char* p = word;
    for (;; ++p) {
        const unsigned type = m_wordClasses[static_cast<unsigned char>(*p)];
        if (!(type & kWordEnd)) {
            seen |= type;
            continue;
        }
        if ((type & kCarriageReturn) && !IsLineEndCr(p) && !(m_crClass & kWordEnd)) {
            seen |= m_crClass;
            continue;
        }
        break;
    }
    if (seen & kWordDecPoint) {
        seen |= kWordFloating;
        if (m_decPoint != '.')
            std::replace(word, p, m_decPoint, '.');
    }
    if ((seen & kWordExponent) && !(seen & kWordLetter)) {
        // An exponent after a digit; before the first digit, a letter.
        for (const char* q = word; q != p; ++q) {
            const unsigned type = *q == '\r' ? unsigned{m_crClass} : m_wordClasses[static_cast<unsigned char>(*q)];
            if (type & (kWordDigit | kWordExponent)) {
                seen |= (type & kWordDigit) ? kWordFloating : kWordLetter;
                break;
            }
        }
    }
    const unsigned end = m_wordClasses[static_cast<unsigned char>(*p)];
    if (*p == '\0') {
        m_position = p;
    } else if ((end & kWordSeparator) && !((end & kCarriageReturn) && IsLineEndCr(p))) {
        *p = '\0';
        m_position = p + 1;
    } else {
        // A class character or the line end: back in place for the next token.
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

void KaParser::ThrowTokenMismatch(eKaTokentype type)
{
    if (m_token.m_type == KaTokEOF && type != KaTokNumber)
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
