#include "core/logging/KaMasterLogger.h"
#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line that master hands to its loggers for text.
std::wstring Stamp(KaMasterLogger& master, const wchar_t* text)
{
    RecordingLogger logger(9);
    master.AddLogger(&logger);
    master.Log(1, text);
    master.SubtractLogger(&logger);
    return logger.calls.empty() ? L"(nothing)" : logger.calls.back().text;
}

TEST(KaMasterLogger, DefaultTemplateStampsTheLocalTime)
{
    FixedLocalTime time(2026, 12, 15, 14, 3, 27);
    KaMasterLogger master;
    EXPECT_EQ(master.GetFormat(), L"[$hour24:$minute:$second] $mesg");
    EXPECT_EQ(master.GetLevel(), 3);
    EXPECT_EQ(Stamp(master, L"Datei fehlt"), L"[14:03:27] Datei fehlt");
}

struct FormatCase {
    int hour;
    int minute;
    const wchar_t* format;
    const wchar_t* expected;
};

class KaMasterLoggerFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(KaMasterLoggerFormat, ReplacesEveryField)
{
    const FormatCase& c = GetParam();
    FixedLocalTime time(2026, 12, 15, c.hour, c.minute, 9);
    KaMasterLogger master;
    master.SetFormat(c.format);
    EXPECT_EQ(Stamp(master, L"msg"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, KaMasterLoggerFormat,
    testing::Values(FormatCase {0, 30, L"$year-$month-$day $hour12$ampm $mesg", L"2026-12-15 00AM msg"},
        FormatCase {13, 5, L"$year-$month-$day $hour12$ampm $mesg", L"2026-12-15 01PM msg"},
        FormatCase {12, 0, L"$hour12$ampm", L"12PM"},
        FormatCase {11, 59, L"$hour12$ampm", L"11AM"},
        FormatCase {23, 1, L"$hour24:$minute:$second", L"23:01:09"},
        FormatCase {7, 8, L"$day.$month.$year $day", L"15.12.2026 15"},
        FormatCase {7, 8, L"no fields", L"no fields"},
        FormatCase {7, 8, L"$mesg|$mesg", L"msg|msg"}));

TEST(KaMasterLogger, MessageIsInsertedLastAndUnchanged)
{
    FixedLocalTime time(2026, 12, 15, 1, 2, 3);
    KaMasterLogger master;
    EXPECT_EQ(Stamp(master, L"$day $ampm $mesg"), L"[01:02:03] $day $ampm $mesg");
}

TEST(KaMasterLogger, LongTemplateIsCutAndLongLineKept)
{
    KaMasterLogger master;
    master.SetFormat((std::wstring(250, L'x') + L"$mesg").c_str());
    EXPECT_EQ(master.GetFormat(), std::wstring(199, L'x'));

    master.SetFormat(L"$mesg");
    const std::wstring message(1499, L'm');
    EXPECT_EQ(Stamp(master, message.c_str()), message);
}

class KaMasterLoggerDistribution : public testing::Test {
protected:
    KaMasterLoggerDistribution()
    {
        master.SetFormat(L"<$mesg>");
        master.AddLogger(&level2);
        master.AddLogger(&level4);
    }

    FixedLocalTime time {2026, 12, 15, 1, 2, 3};
    RecordingLogger level2 {2};
    RecordingLogger level4 {4};
    KaMasterLogger master;
};

TEST_F(KaMasterLoggerDistribution, MessageReachesLoggersWhoseLevelIsAtLeastItsOwn)
{
    EXPECT_EQ(master.Log(3, L"three"), 0);
    EXPECT_TRUE(level2.calls.empty());
    ASSERT_EQ(level4.calls.size(), 1u);
    EXPECT_EQ(level4.calls[0].level, 3);
    EXPECT_EQ(level4.calls[0].text, L"<three>");

    master.Log(1, L"one");
    ASSERT_EQ(level2.calls.size(), 1u);
    EXPECT_EQ(level2.calls[0].text, L"<one>");
    EXPECT_EQ(level4.calls.size(), 2u);

    master.Log(5, L"five");
    EXPECT_EQ(level2.calls.size() + level4.calls.size(), 3u);
}

TEST_F(KaMasterLoggerDistribution, ReturnsOneOnlyWhenAReachedLoggerReturnedNonZero)
{
    level2.result = 1;
    EXPECT_EQ(master.Log(3, L"not for level 2"), 0);
    EXPECT_EQ(master.Log(2, L"for both"), 1);
    EXPECT_EQ(master.DisplayMsgBox(3, true, L"box"), 0);
    EXPECT_EQ(master.DisplayMsgBox(1, true, L"box"), 1);
    EXPECT_EQ(level2.calls.back().text, L"box"); // unformatted
}

TEST_F(KaMasterLoggerDistribution, StartAndStopReachEveryLogger)
{
    level2.result = 1;
    EXPECT_EQ(master.Start(), 1);
    EXPECT_EQ(master.Stop(), 1);
    EXPECT_EQ(level2.calls.size(), 2u);
    EXPECT_EQ(level4.calls.size(), 2u);
}

TEST_F(KaMasterLoggerDistribution, ThrowingLoggerEndsTheRound)
{
    level2.result = 1;
    level4.throws = true;
    RecordingLogger after(9);
    master.AddLogger(&after);
    EXPECT_EQ(master.Log(1, L"x"), 1);
    EXPECT_TRUE(after.calls.empty());
    EXPECT_EQ(master.Log(3, L"y"), 0);
}

TEST_F(KaMasterLoggerDistribution, SubtractLoggerDetachesTheFirstReferenceOnly)
{
    RecordingLogger stranger(9);
    master.SubtractLogger(&stranger);
    EXPECT_EQ(master.GetLoggers().Count(), 2);

    master.AddLogger(&level4);
    master.Log(4, L"twice");
    EXPECT_EQ(level4.calls.size(), 2u);

    master.SubtractLogger(&level4);
    master.SubtractLogger(&level2);
    master.Log(1, L"once");
    EXPECT_EQ(level4.calls.size(), 3u);
    EXPECT_TRUE(level2.calls.empty());
}

TEST_F(KaMasterLoggerDistribution, CopyRefersToTheSameLoggers)
{
    KaMasterLogger copy(master);
    master.SubtractLogger(&level4);
    copy.Log(1, L"from copy");
    EXPECT_EQ(level2.calls.back().text, L"<from copy>");
    EXPECT_EQ(level4.calls.back().text, L"<from copy>");

    KaMasterLogger assigned;
    assigned.SetLevel(1);
    assigned = copy;
    EXPECT_EQ(assigned.GetLevel(), 3);
    EXPECT_EQ(assigned.GetFormat(), L"<$mesg>");
    EXPECT_EQ(assigned.GetLoggers().Count(), 2);
}

} // namespace
