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
    const KaParserToken& GetToken(eKaTokentype type);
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
    // What a byte is to a word: its end, or a part that decides the word's type.
    enum : std::uint8_t {
        kWordEnd = 1,
        kWordDigit = 2,
        kWordLetter = 4,
        kWordExponent = 8, // "e" or "E": a letter before the first digit
        kWordDecPoint = 16,
        kWordSeparator = 32,
        kWordFloating = 64, // only in what a word was seen to hold
    };

    bool Tokenize();
    // Reads the word at m_position as a keyword, a number or another token.
    void Word();
    // Makes the next line the current one; false at the end of the stream or on a stream error, which
    // m_streamFailed then tells.
    bool ReadLine(std::istream& stream);
    // Appends the next piece of the stream to the unread bytes; false when nothing more came.
    bool ReadAhead(std::istream& stream);
    bool Is(char c, std::int32_t flags) const { return (m_lookup.GetFlags(c) & flags) != 0; }
    void UpdateWordClasses();
    void SetToken(eKaTokentype type, char* text);
    void SetIntToken();
    void SetFloatToken(const char* end);
    [[noreturn]] void Throw(eKaParserStatus status);
    void CopyFrom(const KaParser& other);

    // The bytes read ahead: lines already read, the current line (terminated by a null character in place
    // of its line end) and the unread bytes from m_next to m_end, which a null character follows. Empty
    // until the first read.
    std::vector<char> m_buffer;
    char* m_next = nullptr;
    char* m_end = nullptr;
    // The last read from the stream came up short: nothing follows m_end.
    bool m_streamEnded = false;
    // A line too long, or the stream failed: nothing more is read.
    bool m_streamFailed = false;
    char* m_tokenStart = nullptr;
    // Null when the current line is used up.
    char* m_position = nullptr;
    // A class character that ended a word and was overwritten by the word's terminator.
    char m_held = 0;
    char m_decPoint = '.';
    KaChLookup m_lookup;
    std::array<std::uint8_t, 256> m_wordClasses{};
    KaParserStatus m_status;
    KaParserToken m_token;
    bool m_skipNextParse = false;
    std::int32_t m_openBlocks = 0;
    KaCLocale m_locale;
};
