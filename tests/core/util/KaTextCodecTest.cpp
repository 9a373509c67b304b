#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

namespace {

const std::string kUtf8Sample = "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84\xC3\x96\xC3\x9C \xE2\x82\xAC \xF0\x9F\x98\x80";
const std::wstring kWideSample = L"Gr\u00FC\u00DFe \u00C4\u00D6\u00DC \u20AC \U0001F600";

TEST(KaTextCodec, Utf8WideUtf16RoundTrip)
{
    const std::wstring wide = string2wstring(kUtf8Sample);
    EXPECT_EQ(wide, kWideSample);

    const std::string le = KaWideToUtf16Le(wide);
    EXPECT_EQ(le.size(), 2 * KaUtf16Length(wide));
    // The last character lies outside the basic plane: one surrogate pair, low unit first in each.
    EXPECT_EQ(le.substr(le.size() - 4), std::string("\x3D\xD8\x00\xDE", 4));

    const std::wstring back = KaUtf16LeToWide(le.data(), le.size());
    EXPECT_EQ(back, wide);
    EXPECT_EQ(wstring2string(back), kUtf8Sample);
}

TEST(KaTextCodec, Utf16Length)
{
    EXPECT_EQ(KaUtf16Length(L""), 0u);
    EXPECT_EQ(KaUtf16Length(L"\u00E4"), 1u);
    EXPECT_EQ(KaUtf16Length(L"a\U0001F600"), 3u);
}

TEST(KaTextCodec, Windows1252)
{
    const std::wstring umlauts = L"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u20AC";
    const std::string ansi = wstring2string(umlauts, true);
    EXPECT_EQ(ansi, "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80");
    EXPECT_EQ(KaAnsiToWide(ansi), umlauts);
    // Characters that the code page lacks become '?'.
    EXPECT_EQ(wstring2string(L"\u0394\U0001F600", true), "??");
}

TEST(KaTextCodec, AWithDiaeresis)
{
    EXPECT_EQ(wstring2string(L"\u00C4", false), "\xC3\x84");
    EXPECT_EQ(wstring2string(L"\u00C4", true), "\xC4");
}

TEST(KaTextCodec, InvalidInputBecomesReplacement)
{
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"\xC3\x28", L"\uFFFD("},             // lead byte without continuation
        {"\x80", L"\uFFFD"},                  // lone continuation byte
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xF0\x9F\x98", L"\uFFFD"},         // cut-off sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},       // overlong form
    };
    for (const auto& c : cases)
        EXPECT_EQ(string2wstring(c.utf8), c.wide) << c.utf8;
    // An unpaired surrogate unit on the wire is replaced too.
    const char lone[] = {'\x00', '\xD8', 'A', '\x00'};
    EXPECT_EQ(KaUtf16LeToWide(lone, sizeof lone), L"\uFFFDA");
}

TEST(KaTextCodec, NullAndEmpty)
{
    EXPECT_EQ(string2wstring(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(wstring2string(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(string2wstring(std::string()), L"");
    EXPECT_EQ(KaUtf16LeToWide("x", 1), L"");
}

} // namespace
