#include "core/textio/KaParser.h"
#include "tests/support/ScopedProcessLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A token as the test writes it: type and text, plus the value for numbers.
struct Token {
    eKaTokentype type;
    std::string text;
    double value = 0.0;

    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& token)
{
    return os << "{" << token.type << " '" << token.text << "' " << token.value << "}";
}

Token Current(const KaParser& parser)
{
    const KaParserToken& token = parser.GetToken();
    return {token.GetType(), token.GetString(), token.GetNumber()};
}

// Every token up to the end of the file; a thrown status ends the list with a KaTokOther token whose text
// names the status code.
std::vector<Token> ParsedTokens(const std::string& text, KaParser parser = KaParser())
{
    std::istringstream stream(text);
    std::vector<Token> tokens;
    for (int i = 0; i < 100; ++i) {
        try {
            parser.ParseForToken(stream);
        } catch (const KaParserStatus& status) {
            tokens.push_back({KaTokOther, "status " + std::to_string(status.GetStatusCode())});
            continue;
        }
        if (parser.GetToken().GetType() == KaTokEOF)
            return tokens;
        tokens.push_back(Current(parser));
    }
    ADD_FAILURE() << "no end of file";
    return tokens;
}

Token Kw(const std::string& text)
{
    return {KaTokKeyword, text};
}
Token Int(const std::string& text, double value)
{
    return {KaTokInt, text, value};
}
Token Float(const std::string& text, double value)
{
    return {KaTokFloat, text, value};
}
Token Str(const std::string& text)
{
    return {KaTokString, text};
}
Token OpenBlock()
{
    return {KaTokBlockOpen, " "};
}
Token CloseBlock()
{
    return {KaTokBlockClose, " "};
}
Token Status(int code)
{
    return {KaTokOther, "status " + std::to_string(code)};
}

TEST(KaParser, CutsLinesIntoTokens)
{
    struct Case {
        const char* input;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"; only a comment\n\n! and another\n   \n", {}},
        {"KEY 12 ; comment\nNEXT", {Kw("KEY"), Int("12", 12), Kw("NEXT")}},
        {"\"a b\" \"\" x", {Str("a b"), Str(""), Kw("x")}},
        {"\"semi;colon{}\"", {Str("semi;colon{}")}},
        {"\"abc\nnext", {Status(ParserErrorUnterminatedString), Kw("next")}},
        {"abc{ 12} abc}", {Kw("abc"), OpenBlock(), Int("12", 12), CloseBlock(), Kw("abc"), CloseBlock()}},
        {"a\"b\"", {Kw("a"), Str("b")}},
        {"x;y\nz!w", {Kw("x"), Kw("z")}},
        {"1e5 1.5 2. 1.2.3 -.5", {Float("1e5", 1e5), Float("1.5", 1.5), Float("2.", 2), Float("1.2.3", 1.2), Float("-.5", -0.5)}},
        {"-7 +7 0", {Int("-7", -7), Int("+7", 7), Int("0", 0)}},
        {"X1 e E5", {Kw("X1"), Kw("e"), Kw("E5")}},
        // An "e" after the first digit is an exponent, before it a letter.
        {"1e5e e1 1E +.5 -e5",
         {Float("1e5e", 1e5), Kw("e1"), Float("1E", 1), Float("+.5", 0.5), Status(ParserErrorInvalidNumber)}},
        {"12ab _NAME ok", {Status(ParserErrorInvalidNumber), Status(ParserErrorInvalidNumber), Kw("ok")}},
        {"- . --", {{KaTokOther, "-"}, {KaTokOther, "."}, {KaTokOther, "--"}}},
        {"3,5", {Int("3,5", 3)}},
        {"99999999999 -99999999999", {Int("99999999999", 99999999999.0), Int("-99999999999", -99999999999.0)}},
        {"123456789012345678901", {Int("123456789012345678901", 123456789012345678901.0)}},
        {"M\xC3\xBCller \xC3\x84" "b", {Kw("M\xC3\xBCller"), Status(ParserErrorInvalidNumber)}},
        {"last line without newline 7", {Kw("last"), Kw("line"), Kw("without"), Kw("newline"), Int("7", 7)}},
        {"KEY 1\r\n\"x\"\r\n2.5\r\n", {Kw("KEY"), Int("1", 1), Str("x"), Float("2.5", 2.5)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedTokens(c.input), c.tokens) << c.input;
}

TEST(KaParser, CharacterClassesCanChange)
{
    KaParser comma;
    comma.SetDecPoint(',');
    EXPECT_EQ(ParsedTokens("3,5 3.5", comma), (std::vector<Token>{Float("3.5", 3.5), Int("3.5", 3)}));
    EXPECT_EQ(ParsedTokens("1,5e2 2,5,5 e,5", comma),
              (std::vector<Token>{Float("1.5e2", 150), Float("2.5.5", 2.5), Kw("e.5")}));

    KaParser semicolon;
    semicolon.SetTokenseperator(';', true);
    EXPECT_EQ(ParsedTokens("a;b ;c", semicolon), (std::vector<Token>{Kw("a"), Kw("b"), Kw("c")}));

    KaParser hash;
    hash.SetCommentChar('#', true);
    hash.SetCommentChar(';', false);
    EXPECT_EQ(ParsedTokens("a;b #c\nd", hash), (std::vector<Token>{Kw("a;b"), Kw("d")}));

    KaParser tab;
    tab.SetTokenseperator('\t', false);
    EXPECT_EQ(ParsedTokens("a\tb c", tab), (std::vector<Token>{Kw("a\tb"), Kw("c")}));
}

TEST(KaParser, IntegersKeepTheirLow32Bits)
{
    KaParser parser;
    std::istringstream stream("4000000000 -1 99999999999 2147483648");
    const std::uint32_t expected[] = {4000000000u, 0xFFFFFFFFu, 1215752191u, 0x80000000u};
    for (const std::uint32_t value : expected) {
        parser.ParseForToken(stream);
        EXPECT_EQ(static_cast<std::uint32_t>(parser.GetTokenInt()), value);
    }
}

TEST(KaParser, TypedAccessThrowsTheStatus)
{
    KaParser parser;
    std::istringstream stream("12 \"s\" KEY");
    parser.ParseForToken(stream);
    EXPECT_EQ(parser.GetTokenNumber(), 12.0);
    EXPECT_EQ(parser.GetTokenInt(), 12);
    try {
        parser.GetTokenFloat();
        FAIL() << "an integer is no float";
    } catch (const KaParserStatus& status) {
        EXPECT_EQ(status.GetStatusCode(), ParserErrorNotSpecifiedToken);
        EXPECT_EQ(status.GetLineNumber(), 1);
        EXPECT_EQ(status.GetTokenNumber(), 1);
    }
    parser.ParseForToken(stream);
    EXPECT_STREQ(parser.GetTokenString(), "s");
    parser.ParseForToken(stream);
    EXPECT_THROW(parser.GetTokenString(), KaParserStatus); // a keyword is no quoted string
    EXPECT_EQ(parser.GetToken(KaTokKeyword).GetNumber(), 0.0);

    parser.ParseForToken(stream);
    ASSERT_EQ(parser.GetToken().GetType(), KaTokEOF);
    EXPECT_EQ(parser.GetStatus().GetStatusCode(), ParserStatusEOF);
    EXPECT_NO_THROW(parser.GetToken(KaTokEOF));
    try {
        parser.GetToken(KaTokKeyword);
        FAIL();
    } catch (const KaParserStatus& status) {
        EXPECT_EQ(status.GetStatusCode(), ParserStatusEOF);
    }
    try {
        parser.GetTokenNumber();
        FAIL();
    } catch (const KaParserStatus& status) {
        EXPECT_EQ(status.GetStatusCode(), ParserErrorNotSpecifiedToken);
    }
    // The end of the file stays.
    parser.ParseForToken(stream);
    EXPECT_EQ(parser.GetToken().GetType(), KaTokEOF);
}

TEST(KaParser, CountsLinesAndTokens)
{
    KaParser parser;
    std::istringstream stream("a b\n\n; c\n{ \"d\" }\n");
    const int expectedLines[] = {1, 1, 4, 4, 4};
    for (int i = 0; i < 5; ++i) {
        parser.ParseForToken(stream);
        EXPECT_EQ(parser.GetStatus().GetLineNumber(), expectedLines[i]);
        EXPECT_EQ(parser.GetStatus().GetTokenNumber(), i + 1);
    }
    EXPECT_EQ(parser.GetOpenBlocks(), 0);
    parser.ParseForToken(stream);
    EXPECT_EQ(parser.GetToken().GetType(), KaTokEOF);
    // The failed read at the end counts as a line.
    EXPECT_EQ(parser.GetStatus().GetLineNumber(), 5);
    EXPECT_EQ(parser.GetStatus().GetTokenNumber(), 5);
}

TEST(KaParser, LineLengthLimit)
{
    const std::string longest(8511, 'x');
    for (const char* rest : {"\nnext", "\r\nnext", ""}) {
        KaParser parser;
        std::istringstream stream(longest + rest);
        parser.ParseForToken(stream);
        EXPECT_EQ(std::string(parser.GetToken().GetString()), longest);
    }
    for (const std::string& text : {std::string(8512, 'x'), std::string(8512, 'x') + "\r\n", std::string(20000, 'y')}) {
        KaParser parser;
        std::istringstream stream("first\n" + text + "\nafter\n");
        parser.ParseForToken(stream);
        for (int call = 0; call < 2; ++call) {
            try {
                parser.ParseForToken(stream);
                FAIL() << "a line of " << text.size() << " characters";
            } catch (const KaParserStatus& status) {
                EXPECT_EQ(status.GetStatusCode(), ParserErrorStream);
                EXPECT_EQ(status.GetLineNumber(), 2);
            }
        }
    }
}

TEST(KaParser, UnreadableStreamIsAStreamError)
{
    KaParser parser;
    std::istringstream stream("a");
    stream.setstate(std::ios::badbit);
    EXPECT_THROW(parser.ParseForToken(stream), KaParserStatus);
    EXPECT_EQ(parser.GetStatus().GetStatusCode(), ParserErrorStream);
}

TEST(KaParser, SkipLineAndSkipFlag)
{
    KaParser parser;
    std::istringstream stream("a b c\nd");
    parser.ParseForToken(stream);
    parser.SkipLine();
    parser.ParseForToken(stream);
    EXPECT_STREQ(parser.GetToken().GetString(), "d");
    EXPECT_FALSE(parser.IsSkipNextParse());
    parser.SkipNextParse(true);
    EXPECT_TRUE(parser.IsSkipNextParse());
}

TEST(KaParser, SkippedLineLeavesTheNextLineWhole)
{
    // Each word ends at a character that the parser holds back for the next token of its line.
    for (const char* first : {"abc{ x", "abc\"s\"", "abc}", "abc;comment"}) {
        KaParser parser;
        std::istringstream stream(std::string(first) + "\nnext 1");
        parser.ParseForToken(stream);
        EXPECT_STREQ(parser.GetToken().GetString(), "abc");
        parser.SkipLine();
        parser.ParseForToken(stream);
        EXPECT_EQ(Current(parser), Kw("next")) << first;
    }
}

TEST(KaParser, NullCharacterEndsItsLineAndCarriageReturnOnlyEndsOneAtItsEnd)
{
    EXPECT_EQ(ParsedTokens(std::string("a\0b c\nd", 8)), (std::vector<Token>{Kw("a"), Kw("d")}));
    EXPECT_EQ(ParsedTokens("a\rb c\r\n\"s\r\n12\r"), (std::vector<Token>{Kw("a\rb"), Kw("c"), Status(ParserErrorUnterminatedString), Int("12", 12)}));
    KaParser separator;
    separator.SetTokenseperator('\r', true);
    EXPECT_EQ(ParsedTokens("a\rb\r\nc", separator), (std::vector<Token>{Kw("a"), Kw("b"), Kw("c")}));
}

TEST(KaParser, CopyGoesOnFromTheSamePlace)
{
    KaParser parser;
    std::istringstream stream("first second{third\nfourth");
    parser.ParseForToken(stream);
    parser.ParseForToken(stream);
    KaParser copy(parser);
    EXPECT_STREQ(copy.GetToken().GetString(), "second");
    EXPECT_NE(copy.GetToken().GetString(), parser.GetToken().GetString());
    parser = KaParser();
    copy.ParseForToken(stream);
    EXPECT_EQ(copy.GetToken().GetType(), KaTokBlockOpen);
    copy.ParseForToken(stream);
    EXPECT_STREQ(copy.GetToken().GetString(), "third");
    copy.ParseForToken(stream);
    EXPECT_STREQ(copy.GetToken().GetString(), "fourth");
}

TEST(KaParserStatus, Texts)
{
    EXPECT_EQ(GetKaParserStatusText(ParserStatusOK), L"ParserStatusOK");
    EXPECT_EQ(GetKaParserStatusText(ParserStatusEOF), L"ParserStatusEOF");
    EXPECT_EQ(GetKaParserStatusText(ParserErrorStream), L"ParserErrorStream");
    EXPECT_EQ(GetKaParserStatusText(ParserErrorUnterminatedString), L"ParserErrorUnterminatedString");
    EXPECT_EQ(GetKaParserStatusText(ParserErrorInvalidNumber), L"ParserErrorInvalidNumber");
    EXPECT_EQ(GetKaParserStatusText(ParserErrorNotSpecifiedToken), L"ParserErrorNotSpecifiedToken");
    EXPECT_EQ(GetKaParserStatusText(static_cast<eKaParserStatus>(6)), L"ParserStatus??");
}

TEST(KaParserStatus, IsThrownAsAStandardExceptionThatNamesItsCode)
{
    std::istringstream stream("word \"open");
    KaParser parser;
    parser.ParseForToken(stream);
    try {
        parser.GetTokenInt();
        FAIL() << "a keyword is no integer";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "ParserErrorNotSpecifiedToken");
    }
    try {
        parser.ParseForToken(stream);
        FAIL() << "the string is not closed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "ParserErrorUnterminatedString");
    }
}

TEST(KaParser, ReadsNumbersWithAPointInAGermanLocale)
{
    const ScopedProcessLocale german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_FAIL() << "the locale de_DE.UTF-8 is missing: run tools/setup.sh";
    EXPECT_EQ(ParsedTokens("1.25 3,5"), (std::vector<Token>{Float("1.25", 1.25), Int("3,5", 3)}));
}

} // namespace
