#include "core/logging/KaDebugOutput.h"
#include "core/logging/KaMessageErrorBox.h"
#include "platform/MessageBox.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(dbgprintf, WritesFormattedUtf8AndReturnsItsLength)
{
    CapturedDebugOutput output;
    EXPECT_EQ(dbgprintf("%s %d", "Punkt", 42), 8);
    EXPECT_EQ(dbgprintf(L"%ls=%.2f", L"Höhe", 1.5), 9);
    EXPECT_EQ(dbgprintf("%s", ""), 0);
    dbgputs("plain %d");
    dbgputs(L"weit ü");
    EXPECT_EQ(output.Writes(), (std::vector<std::string> {"Punkt 42", "Höhe=1.50", "", "plain %d", "weit ü"}));
}

TEST(dbgprintf, LongTextIsCutToTheBuffer)
{
    CapturedDebugOutput output;
    const std::string narrow(12000, 'n');
    EXPECT_EQ(dbgprintf("%s", narrow.c_str()), 9499);
    const std::wstring wide(12000, L'w');
    EXPECT_EQ(dbgprintf(L"%ls", wide.c_str()), 9499);
    // A two-byte character across the limit is dropped whole.
    const std::string umlauts = std::string(9498, 'a') + "ü";
    dbgprintf("%s", umlauts.c_str());
    ASSERT_EQ(output.Writes().size(), 3u);
    EXPECT_EQ(output.Writes()[0], narrow.substr(0, 9499));
    EXPECT_EQ(output.Writes()[1], std::string(9499, 'w'));
    EXPECT_EQ(output.Writes()[2], std::string(9498, 'a'));
}

TEST(dbgprintf, FormatErrorReturnsMinusOne)
{
    CapturedDebugOutput output;
    const wchar_t* const surrogate = L"\xD800";
    const char* const format = "%ls";
    EXPECT_EQ(dbgprintf(format, surrogate), -1);
    const char* const invalidUtf8 = "\xff";
    const wchar_t* const wideFormat = L"%s";
    EXPECT_EQ(dbgprintf(wideFormat, invalidUtf8), -1);
    EXPECT_EQ(output.Writes().size(), 2u);
}

TEST(KaMessageErrorBox, ShowsAnErrorBoxWithOk)
{
    std::string shown;
    unsigned type = 0xFFFF;
    const testsupport::ScopedGlobal handler(
        &kaplat::MessageBox::SetHandler, [&](const std::string& text, const std::string& caption, unsigned t) {
            shown = caption + "|" + text;
            type = t;
            return int(kaplat::MessageBox::IdOk);
        });
    EXPECT_TRUE(KaMessageErrorBox(L"Fehler", L"Datei nicht gefunden: ä.txt"));
    EXPECT_EQ(shown, "Fehler|Datei nicht gefunden: ä.txt");
    EXPECT_EQ(type, unsigned(kaplat::MessageBox::Ok | kaplat::MessageBox::IconError));
}

} // namespace
