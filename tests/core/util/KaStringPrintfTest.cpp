#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <locale.h>

namespace {

// The tests run in the "C" locale, whose character set is ASCII.
class KaStringPrintfTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Formatting never leaves the thread in another locale.
        EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE);
    }
};

TEST_F(KaStringPrintfTest, LongResultsAreComplete)
{
    for (const std::size_t length : {1u, 1023u, 1024u, 1025u, 5000u}) {
        const std::string body(length - 1, 'x');
        EXPECT_EQ(StringPrintf("%s%c", body.c_str(), 'y'), body + 'y') << length;
        EXPECT_EQ(StringPrintf("%*d", static_cast<int>(length), 7), std::string(length - 1, ' ') + '7');

        const std::wstring wideBody(length - 1, L'\u00E4');
        EXPECT_EQ(StringPrintf(L"%ls%lc", wideBody.c_str(), L'\u20AC'), wideBody + L'\u20AC') << length;
        EXPECT_EQ(StringPrintf(L"%*d", static_cast<int>(length), 7), std::wstring(length - 1, L' ') + L'7');
    }
    EXPECT_EQ(StringPrintf("%s", ""), "");
    EXPECT_EQ(StringPrintf(L"%ls", L""), L"");
}

TEST_F(KaStringPrintfTest, WideTextInNarrowFormatBecomesUtf8)
{
    EXPECT_EQ(StringPrintf("%ls: %d", L"Gr\u00FC\u00DFe", 3), "Gr\xC3\xBC\xC3\x9F" "e: 3");
    EXPECT_EQ(StringPrintf("%lc", L'\u20AC'), "\xE2\x82\xAC");
    const std::wstring longText(3000, L'\u00C4');
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += "\xC3\x84";
    EXPECT_EQ(StringPrintf("%ls", longText.c_str()), expected);
}

TEST_F(KaStringPrintfTest, Utf8InWideFormatIsDecoded)
{
    EXPECT_EQ(StringPrintf(L"%hs=%.2f", "H\xC3\xB6he", 1.25), L"H\u00F6he=1.25");
    EXPECT_EQ(StringPrintf(L"%hs", std::string(2000, 'a').c_str()), std::wstring(2000, L'a'));
}

TEST_F(KaStringPrintfTest, FormattingErrorsGiveEmptyText)
{
    // A lone surrogate has no UTF-8 form; invalid UTF-8 has no wide form.
    EXPECT_EQ(StringPrintf("ok %ls", L"\xD800"), "");
    EXPECT_EQ(StringPrintf(L"ok %hs", "\xFF"), L"");
}

TEST_F(KaStringPrintfTest, ErrnoIsKeptForPercentM)
{
    const std::string padding(1100, '-');
    for (const char* text : {"x", padding.c_str()}) {
        errno = ENOENT;
        EXPECT_EQ(StringPrintf("%s %m", text), std::string(text) + " No such file or directory");
        EXPECT_EQ(errno, ENOENT);
    }
    errno = EACCES;
    EXPECT_EQ(StringPrintf(L"%ls %m", string2wstring(padding).c_str()), string2wstring(padding) + L" Permission denied");
    // The retry with a UTF-8 character set sees the caller's errno too.
    EXPECT_EQ(StringPrintf("%ls %m", L"\u00E4"), "\xC3\xA4 Permission denied");
    EXPECT_EQ(errno, EACCES);
}

} // namespace
