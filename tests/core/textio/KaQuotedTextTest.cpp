#include "core/textio/KaQuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KaQuotedText, EncodesOnlyWhatWouldEndTheString)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {
        {"P1", "P1"},
        {"C:\\Fotos\\50% Punkt", "C:\\Fotos\\50% Punkt"},
        {"Zoll \"12\"", "Zoll %2212%22"},
        {"a\nb\r\n", "a%0Ab%0D%0A"},
        {"%22 %25 %0A %0D", "%2522 %2525 %250A %250D"},
        {"%0a %2", "%0a %2"},
        {"%", "%"},
        {"%\"", "%%22"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KaEncodeQuotedText(c.text), c.encoded) << c.text;
        EXPECT_EQ(KaDecodeQuotedText(c.encoded), c.text) << c.encoded;
        EXPECT_EQ(KaEncodeQuotedText(c.text).find_first_of("\"\r\n"), std::string::npos);
    }
}

} // namespace
