#include "drivers/common/UnescapeCommandText.h"

#include <gtest/gtest.h>

namespace {

TEST(UnescapeCommandText, DecodesTheFiveEscapesAndDropsOtherBackslashes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"FMW\\r", "FMW\r"},
        {"?\\r\\n", "?\r\n"},
        {"A\\SB", "A B"},
        {"\\t\\T\\N\\R", "\t\t\n\r"},
        {"\\\\", "\\"},
        {"x\\qy", "xqy"},
        {"\\X06", "X06"},
        {"\"quoted\"", "\"quoted\""},
        {"end\\", "end"},
        {"\\", ""},
        {"\x06" "006\x03\\r\\n", "\x06" "006\x03\r\n"},
        {"", ""},
    };
    for (const auto& [escaped, decoded] : cases)
        EXPECT_EQ(UnescapeCommandText(escaped), decoded) << escaped;
}

} // namespace
