#pragma once
// Lexical layer of the block text format: cuts an 8-bit stream into tokens, one line at a time. The stream
// is read ahead in large pieces: give a parser one stream, and read that stream through the parser only.

#include "core/KasoExport.h"
#include "core/textio/KaChLookup.h"
#include "core/textio/KaParserStatus.h"
#include "core/textio/KaParserToken.h"
#include "core/util/KaCLocale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

class KASO_API KaParser {
public:
    // Longest line plus its terminator.
    static constexpr std::size_t LineBufferSize = 8512;

    KaParser();
    KaParser(const KaParser& other);
    KaParser& operator=(const KaParser& other);
    virtual ~KaParser();

    // Reads the next token, taking lines from stream as needed. Throws a copy of the status on a stream
    // error (also a line too long for the buffer), an unterminated string or a word that holds letters
    // but does not start with one. After the end of the stream every call gives the end-of-file token.
    std::istream& ParseForToken(std::istream& stream);

    const KaParserToken& GetToken() const { return m_token; }
    // The current token when it has the type asked for (KaTokNumber takes integers and floats). Otherwise
    // throws: the end-of-file status at the end of the file (unless a number was asked for), else the
    // status with code ParserErrorNotSpecifiedToken.
    const KaParserToken& GetToken(eKaTokentype type)
    {
        const eKaTokentype current = m_token.m_type;
        if (current == type || (type == KaTokNumber && (current == KaTokInt || current == KaTokFloat)))
            return m_token;
        ThrowTokenMismatch(type);
    }
    std::int32_t GetTokenInt() { return GetToken(KaTokInt).GetInt(); }
    double GetTokenFloat() { return GetToken(KaTokFloat).GetFloat(); }
    double GetTokenNumber() { return GetToken(KaTokNumber).GetNumber(); }
    // Quoted strings only.
    const char* GetTokenString() { return GetToken(KaTokString).GetString(); }

    KaParserStatus& GetStatus() { return m_status; }
    const KaParserStatus& GetStatus() const { return m_status; }
    // Blocks opened and not yet closed by the tokens read so far.
    std::int32_t GetOpenBlocks() const { return m_openBlocks; }

    // Drops the rest of the current line.
    void SkipLine();
    // For the owner, which keeps the current token for its next read while the flag is set.
    void SkipNextParse(bool skip) { m_skipNextParse = skip; }
    bool IsSkipNextParse() const { return m_skipNextParse; }

    void SetCommentChar(char c, bool on);
    void SetTokenseperator(char c, bool on);
    // c is read as the decimal point from now on, in place of the previous one.
    void SetDecPoint(char c);

private:
    // What a byte is to the tokenizer: the end of a word, or a part that decides the word's type.
    enum : unsigned {
        kWordEnd = 1,
        kWordDigit = 2,
        kWordLetter = 4,
        kWordExponent = 8, // "e" or "E": a letter before the first digit
        kWordDecPoint = 16,
        kWordSeparator = 32,
        kLineEnd = 64, // a line feed or a null character
        // Ends the line right before a line feed or at the end of the stream; elsewhere what its flags say.
        kCarriageReturn = 128,
        kWordFloating = 256, // only in what a word was seen to hold
    };

    // The helpers of ParseForToken are inline, defined in KaParser.cpp only: direct calls that the compiler
    // may inline, not calls through the library's symbol table.
    // Reads the word at m_position as a keyword, a number or another token.
    inline void Word();
    // Starts the line that follows the line end at m_position; false at the end of the stream or on a
    // stream error, which m_streamFailed then tells.
    inline bool NextLine(std::istream& stream);
    // Makes the line at start the current one, reading on from the stream until it is whole; false as
    // NextLine.
    inline bool BeginLine(std::istream& stream, char* start);
    // Appends the next piece of the stream to the bytes from m_lineStart on, which move to the front of the
    // buffer; false when nothing more came.
    bool ReadAhead(std::istream& stream);
    // Whether the carriage return at p ends its line.
    bool IsLineEndCr(const char* p) const { return p[1] == '\n' || (p + 1 == m_end && m_streamEnded); }
    // The end of the line that holds p: its line feed, the carriage return before it or a null character.
    inline char* LineEnd(char* p) const;
    bool Is(char c, std::int32_t flags) const { return (m_lookup.GetFlags(c) & flags) != 0; }
    void UpdateWordClasses();
    void SetToken(eKaTokentype type, char* text)
    {
        m_token.m_type = type;
        m_token.m_text = text;
    }
    inline void SetIntToken();
    inline void SetFloatToken(const char* end);
    [[noreturn]] void Throw(eKaParserStatus status);
    // What GetToken throws when the current token is not of type.
    [[noreturn]] void ThrowTokenMismatch(eKaTokentype type);
    void CopyFrom(const KaParser& other);

    // The bytes read ahead, which a null character follows at m_end: the current line from m_lineStart on,
    // tokens of it already cut off by null characters, and the lines after it. Lines before m_whole end
    // with a line feed; lines before m_checked are known to be short enough. Empty until the first read.
    std::vector<char> m_buffer;
    char* m_lineStart = nullptr;
    char* m_whole = nullptr;
    char* m_checked = nullptr;
    char* m_end = nullptr;
    // The last read from the stream came up short: nothing follows m_end.
    bool m_streamEnded = false;
    // A line too long, or the stream failed: nothing more is read.
    bool m_streamFailed = false;
    // Where the next token is looked for; null before the first line.
    char* m_position = nullptr;
    // A class character that ended a word and was overwritten by the word's terminator.
    char m_held = 0;
    char m_decPoint = '.';
    KaChLookup m_lookup;
    std::array<std::uint8_t, 256> m_wordClasses{};
    // The class of a carriage return that does not end its line.
    std::uint8_t m_crClass = 0;
    // Where a quoted string may end: a quote, a line feed, a null character or a carriage return.
    std::array<bool, 256> m_stringStops{};
    KaParserStatus m_status;
    KaParserToken m_token;
    bool m_skipNextParse = false;
    std::int32_t m_openBlocks = 0;
    KaCLocale m_locale;
};
