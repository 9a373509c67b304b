#include "tests/support/ScopedEnvironment.h"
#include "TextShape.h"

#include "core/util/KaTimeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(KaTimeText, SmallValuesAreNoTimes)
{
    const ScopedEnvironment utc("TZ", "UTC");
    struct Case {
        std::int64_t t;
        std::wstring text;
    };
    const Case cases[] = {
        {999, L"999"},
        {0, L"0"},
        {-5, L"-5"},
        {-5000000000LL, L"-5000000000"}, // beyond 32 bits: written whole
        {1000, L"1970-01-01  00:16:40"},
        {1700000000, L"2023-11-14  22:13:20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLocalTimeString(c.t), c.text) << c.t;
}

TEST(KaTimeText, FilenameFormHasNoSmallValueRule)
{
    const ScopedEnvironment utc("TZ", "UTC");
    EXPECT_EQ(GetLocalTimeStringForFilename(1700000000), L"2023-11-14__22_13_20");
    EXPECT_EQ(GetLocalTimeStringForFilename(999), L"1970-01-01__00_16_39");
}

TEST(KaTimeText, UsesTheLocalTimeZone)
{
    const ScopedEnvironment cet("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(GetLocalTimeString(1700000000), L"2023-11-14  23:13:20");
    EXPECT_EQ(GetLocalTimeStringForFilename(1690000000), L"2023-07-22__06_26_40"); // summer time
}

TEST(KaTimeText, NowHasTheFormats)
{
    EXPECT_TRUE(HasShape(GetLocalTimeString(), L"9999-99-99  99:99:99"));
    EXPECT_TRUE(HasShape(GetLocalTimeStringForFilename(), L"9999-99-99__99_99_99"));
}

} // namespace
