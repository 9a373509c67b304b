#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

TEST(KaString, Search)
{
    EXPECT_TRUE(StringContains("abc", ""));
    EXPECT_TRUE(StringContains(L"abc", L"bc"));
    EXPECT_FALSE(StringContains("abc", "abcd"));
    EXPECT_TRUE(StringContainsNoCase(L"Messung", L"MESS"));
    EXPECT_FALSE(StringContainsNoCase(L"\u00C4nderung", L"\u00E4nd")); // only ASCII letters fold

    EXPECT_EQ(StringPos("abcabc", "ca"), 2);
    EXPECT_EQ(StringPos(L"abc", L"x"), -1);
    EXPECT_EQ(StringPos("abc", ""), 0);

    EXPECT_EQ(StringFrequenzy("a,b,,c", ','), 3u);
    EXPECT_EQ(StringFrequenzy(L"\u00E4a\u00E4", L'\u00E4'), 2u);

    EXPECT_TRUE(StringStartsWith("GETMEASALL", "GET"));
    EXPECT_FALSE(StringStartsWith("abc", ""));
    EXPECT_FALSE(StringStartsWith(L"ab", L"abc"));
    EXPECT_FALSE(StringStartsWith("xabc", "abc"));
}

TEST(KaString, Trim)
{
    struct Case {
        std::string text, left, right, both;
    };
    const Case cases[] = {
        {" \t\r\nX Y\n ", "X Y\n ", " \t\r\nX Y", "X Y"},
        {" \t\r\n", "", "", ""},
        {"\vX\v", "\vX\v", "\vX\v", "\vX\v"}, // vertical tab is not trimmed
        {"\f X \f", "\f X \f", "\f X \f", "\f X \f"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string left = c.text, right = c.text, both = c.text;
        StringLeftTrim(&left);
        StringRightTrim(&right);
        StringTrim(&both);
        EXPECT_EQ(left, c.left) << '"' << c.text << '"';
        EXPECT_EQ(right, c.right) << '"' << c.text << '"';
        EXPECT_EQ(both, c.both) << '"' << c.text << '"';
    }
    std::wstring wide = L"\t \u00E4\u3000 \r\n";
    StringTrim(&wide);
    EXPECT_EQ(wide, L"\u00E4\u3000");
}

TEST(KaString, CaseMappingIsAsciiOnly)
{
    std::string narrow = "Abc-XYZ \xC3\xA4\xE4";
    StringToUpper(&narrow);
    EXPECT_EQ(narrow, "ABC-XYZ \xC3\xA4\xE4");
    StringToLower(&narrow);
    EXPECT_EQ(narrow, "abc-xyz \xC3\xA4\xE4");

    std::wstring wide = L"a\u00E4\u00C4\u0101\u0100z@[`{";
    StringToUpper(&wide);
    EXPECT_EQ(wide, L"A\u00E4\u00C4\u0101\u0100Z@[`{");
    StringToLower(&wide);
    EXPECT_EQ(wide, L"a\u00E4\u00C4\u0101\u0100z@[`{");
}

TEST(KaString, Replace)
{
    struct Case {
        std::string text, part, replacement, expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"a.b.c", ".", "", "abc"},
        {"\\n\\t", "\\n", "\n", "\n\\t"},
        {"xyx", "xyx", "y", "y"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringReplace(c.text, c.part, c.replacement), c.expected) << c.text;
        std::string inPlace = c.text;
        EXPECT_EQ(&StringReplace(&inPlace, c.part, c.replacement), &inPlace);
        EXPECT_EQ(inPlace, c.expected) << c.text;
    }
    std::wstring wide = L"\u00E4\u00E4";
    EXPECT_EQ(StringReplace(&wide, L"\u00E4", L"ae"), L"aeae");
    // The part may be taken from the text itself.
    std::string self = "abab";
    EXPECT_EQ(StringReplace(&self, std::string_view(self).substr(0, 2), "x"), "xx");
}

TEST(KaString, Split)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text, delimiters;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {""}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {",a,", ",", {"", "a", ""}},
        {"a,b", "", {"a,b"}},
        {",", ",", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringSplit(c.text, c.delimiters), c.pieces) << c.text;

    using WidePieces = std::vector<std::wstring>;
    EXPECT_EQ(StringSplit(std::wstring(L"P1\t1,5;\u00E4"), L"\t;"), (WidePieces{L"P1", L"1,5", L"\u00E4"}));
    EXPECT_EQ(StringSplit(L"x y", L" "), (WidePieces{L"x", L"y"}));
    EXPECT_EQ(StringSplit(static_cast<const wchar_t*>(nullptr), L","), WidePieces{});
    EXPECT_EQ(StringSplit(L"x y", static_cast<const wchar_t*>(nullptr)), WidePieces{L"x y"});
}

TEST(KaString, GroupedNumbers)
{
    struct Case {
        std::uint64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elitoa10(c.value), c.text);
        EXPECT_EQ(wstring2string(welitoa10(c.value)), c.text);
    }
    EXPECT_EQ(welitoa10(std::int32_t{-1}), L"4,294,967,295");
    EXPECT_EQ(welitoa10(std::int32_t{1000}), L"1,000");

    struct DoubleCase {
        double value;
        int decimals;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {1234.5, 2, "1,234.50"},
        {999.996, 2, "1,000.00"}, // the rounded fraction carries into the integer part
        {-1234567.25, 1, "-1,234,567.2"},
        {12.5, 0, "12"},
        {0.25, 3, "0.250"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(elitoa10(c.value, c.decimals), c.text);
        EXPECT_EQ(wstring2string(welitoa10(c.value, c.decimals)), c.text);
    }
}

std::vector<std::string> Tokens(std::string text, const char* delimiters, char quote)
{
    std::vector<std::string> tokens;
    for (const char* token = strstok(text.data(), delimiters, quote); token != nullptr;
         token = strstok(nullptr, delimiters, quote))
        tokens.emplace_back(token);
    return tokens;
}

TEST(KaString, QuotedTokens)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text, delimiters;
        Pieces tokens;
    };
    const Case cases[] = {
        {"\"a b\",c", " ,", {"a b", "c"}},
        {",,x", ",", {"x"}},
        {"", ",", {}},
        {",, ", ", ", {}},
        {"1 \"P 7\" 2.5", " ", {"1", "P 7", "2.5"}},
        {"\"open a,b", ",", {"open a,b"}},
        {"\"\",x", ",", {"", "x"}},
        {"a b", "", {"a b"}},
        {"x,\"y\"", ",", {"x", "y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.text, c.delimiters.c_str(), '"'), c.tokens) << c.text;

    // The buffer is split in place and the last call's position is kept between calls.
    char buffer[] = "\"a b\",c";
    EXPECT_STREQ(strstok(buffer, " ,", '"'), "a b");
    EXPECT_EQ(std::memcmp(buffer, "\"a b\0\0c", sizeof buffer), 0);
    EXPECT_STREQ(strstok(nullptr, " ,", '"'), "c");
    EXPECT_EQ(strstok(nullptr, " ,", '"'), nullptr);
    EXPECT_EQ(strstok(nullptr, " ,", '"'), nullptr);
}

TEST(KaString, RoundValue)
{
    struct Case {
        double value, step;
        int mode;
        double expected;
    };
    const Case cases[] = {
        {2.5, 1, 0, 3},     {-2.5, 1, 0, -3},  {2.4, 1, 0, 2},    {0, 1, 0, 0},
        {-2.5, 1, -1, -3},  {2.7, 1, -1, 2},   {7.3, 0.5, -1, 7}, {7, 0, 0, 7},
        {7.25, 0, 1, 7.25}, {2.0, 1, 1, 3},    {2.3, 1, 1, 3},    {-2.3, 1, 1, -3},
        {0.123, 0.05, 0, 0.1}, {1234, 100, 0, 1200},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundValue(c.value, c.step, c.mode), c.expected)
            << c.value << " step " << c.step << " mode " << c.mode;
}

TEST(KaString, RangeAndPointer)
{
    EXPECT_TRUE(IsInRange(1.0, 1.0, 2.0));
    EXPECT_TRUE(IsInRange(2.0, 1.0, 2.0));
    EXPECT_FALSE(IsInRange(2.0000001, 1.0, 2.0));
    EXPECT_FALSE(IsInRange(std::numeric_limits<double>::quiet_NaN(), 1.0, 2.0));
    int x = 0;
    EXPECT_TRUE(IsValidPointer(&x));
    EXPECT_FALSE(IsValidPointer(nullptr));
}

} // namespace
