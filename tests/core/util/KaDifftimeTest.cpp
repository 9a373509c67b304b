#include "core/util/KaClock.h"
#include "core/util/KaDifftime.h"
#include "core/util/KaHourMinSec.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;

using testsupport::FakeClock;

constexpr sys_days kSaturday = 2024y / June / 1; // a Saturday

TEST(KaDifftime, MeasuresAcrossWeekdaysAndWeeks)
{
    static_assert(weekday(kSaturday) == Saturday);
    struct Case {
        const char* what;
        sys_time<milliseconds> start;
        sys_time<milliseconds> stop;
        double seconds;
        std::wstring hms;
    };
    const Case cases[] = {
        {"Saturday night to Sunday", kSaturday + 22h, kSaturday + days(1) + 2h, 4 * 3600.0, L"04:00:0.0"},
        {"Saturday to the Sunday after next", kSaturday + 12h, kSaturday + days(8) + 12h, 8 * 86400.0,
         L"192:00:0.0"},
        {"eight days", kSaturday + days(3), kSaturday + days(11), 8 * 86400.0, L"192:00:0.0"},
        {"one hour and a bit", kSaturday, kSaturday + 3725500ms, 3725.5, L"01:02:5.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        clock.Set(c.start);
        KaDifftime watch;
        clock.Set(c.stop);
        watch.Stop();
        EXPECT_DOUBLE_EQ(watch.Value(), c.seconds);
        EXPECT_EQ(watch.ValueHMS(), c.hms);
    }
}

TEST(KaDifftime, FlagsAndRecords)
{
    FakeClock clock;
    KaDifftime watch;
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_TRUE(watch.IsValid());

    clock.Advance(90s);
    EXPECT_DOUBLE_EQ(watch.CurrentValue(), 90.0);
    EXPECT_TRUE(watch.IsRunning()); // CurrentValue keeps it running

    clock.Advance(30s);
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_DOUBLE_EQ(watch.Value(), 120.0);

    const KaDifftime copy = watch; // the copy keeps its own records
    clock.Advance(60s);
    watch.CurrentValue();
    EXPECT_DOUBLE_EQ(copy.Value(), 120.0);
    EXPECT_DOUBLE_EQ(watch.Value(), 180.0);

    int hours = -1, minutes = -1;
    double seconds = -1;
    watch.Value(hours, minutes, seconds);
    EXPECT_EQ(hours, 0);
    EXPECT_EQ(minutes, 3);
    EXPECT_DOUBLE_EQ(seconds, 0.0);

    watch.SetValid(false);
    EXPECT_EQ(watch.ValueHMS(), L"");
    watch.Start(); // a restart makes it valid and running again
    EXPECT_TRUE(watch.IsValid());
    EXPECT_TRUE(watch.IsRunning());
}

TEST(KaDifftime, RealClockIsTheMonotonicClockAndMovesForward)
{
    // Each reading lies between the steady clock's times taken around the start and around the reading.
    const auto beforeStart = steady_clock::now();
    KaDifftime watch;
    const auto afterStart = steady_clock::now();
    const auto seconds = [](steady_clock::duration d) { return duration<double>(d).count(); };
    double last = 0;
    for (const auto pause : {20ms, 30ms}) {
        const auto from = steady_clock::now();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return steady_clock::now() - from >= pause; }));
        const auto beforeReading = steady_clock::now();
        const double reading = watch.CurrentValue();
        const auto afterReading = steady_clock::now();
        EXPECT_GE(reading, seconds(beforeReading - afterStart));
        EXPECT_LE(reading, seconds(afterReading - beforeStart));
        EXPECT_GT(reading, last);
        last = reading;
    }
}

TEST(KaHourMinSec, SplitsSeconds)
{
    struct Case {
        double seconds;
        int h;
        int m;
        double s;
        std::wstring text;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0.0, L"00:00:0.0"},
        {3725.5, 1, 2, 5.5, L"01:02:5.5"},
        {59.25, 0, 0, 59.25, L"00:00:59.2"},
        {90061.0, 25, 1, 1.0, L"25:01:1.0"},
    };
    for (const auto& c : cases) {
        const KaHourMinSec split(c.seconds);
        EXPECT_EQ(split.hours, c.h) << c.seconds;
        EXPECT_EQ(split.minutes, c.m) << c.seconds;
        EXPECT_DOUBLE_EQ(split.seconds, c.s) << c.seconds;
        EXPECT_EQ(split.ValueHMS(), c.text) << c.seconds;
    }
    KaHourMinSec assigned(0.0);
    assigned = KaHourMinSec(3725.5);
    EXPECT_EQ(assigned.ValueHMS(), L"01:02:5.5");
}

} // namespace
