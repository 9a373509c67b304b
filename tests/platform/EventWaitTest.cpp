#include "platform/Event.h"
#include "platform/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using kaplat::Event;
using kaplat::Wait;
using Kind = kaplat::WaitResult::Kind;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int Signalled(std::initializer_list<kaplat::Waitable*> objects)
{
    const auto result = Wait::ForAny(objects, 0);
    return result.kind == Kind::Signalled ? result.index : -1;
}

TEST(EventWait, LowestSignalledWinsAndOnlyItsSignalIsTaken)
{
    Event a; // automatic reset
    Event b(true);
    Event c;
    ASSERT_TRUE(a.Valid() && b.Valid() && c.Valid());

    EXPECT_EQ(Signalled({&a, &b, &c}), -1);
    c.Set();
    b.Set();
    EXPECT_EQ(Signalled({&a, &b, &c}), 1);
    EXPECT_EQ(Signalled({&a, &b, &c}), 1) << "a manual-reset event stays set";
    b.Reset();
    EXPECT_EQ(Signalled({&a, &b, &c}), 2);
    EXPECT_EQ(Signalled({&a, &b, &c}), -1) << "an automatic-reset event is taken by the wait";

    a.Set();
    a.Set();
    EXPECT_TRUE(a.IsSet());
    EXPECT_EQ(Signalled({&a}), 0);
    EXPECT_EQ(Signalled({&a}), -1) << "setting twice is still one signal";

    Event initially(false, true);
    EXPECT_EQ(Signalled({&a, &initially}), 1);
    EXPECT_FALSE(initially.IsSet());
}

TEST(EventWait, TimesOutOnSchedule)
{
    Event never;
    for (const int timeout : {0, 50, 200}) {
        const auto start = Clock::now();
        const auto result = Wait::ForAny({&never}, timeout);
        const auto elapsed = Clock::now() - start;
        EXPECT_EQ(result.kind, Kind::TimedOut) << timeout;
        EXPECT_GE(elapsed, milliseconds(timeout));
        EXPECT_LT(elapsed, milliseconds(timeout + 1000));
    }
}

TEST(EventWait, WakesWhenAnotherThreadSetsTheEvent)
{
    Event idle;
    Event wanted;
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(50));
        wanted.Set();
    });
    const auto start = Clock::now();
    const auto result = Wait::ForAny({&idle, &wanted}, 10000);
    setter.join();
    EXPECT_EQ(result.kind, Kind::Signalled);
    EXPECT_EQ(result.index, 1);
    EXPECT_LT(Clock::now() - start, milliseconds(5000));
}

TEST(EventWait, AutomaticResetReleasesOneOfTwoWaiters)
{
    Event event;
    kaplat::WaitResult results[2];
    std::thread first([&] { results[0] = Wait::ForAny({&event}, 500); });
    std::thread second([&] { results[1] = Wait::ForAny({&event}, 500); });
    std::this_thread::sleep_for(milliseconds(50));
    event.Set();
    first.join();
    second.join();
    const int woken = (results[0].kind == Kind::Signalled) + (results[1].kind == Kind::Signalled);
    const int timedOut = (results[0].kind == Kind::TimedOut) + (results[1].kind == Kind::TimedOut);
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(timedOut, 1);
}

TEST(EventWait, NullObjectOrEmptyListFails)
{
    Event event(true, true);
    const auto withNull = Wait::ForAny({&event, nullptr}, 0);
    EXPECT_EQ(withNull.kind, Kind::Failed);
    EXPECT_EQ(withNull.error, EINVAL);
    const auto empty = Wait::ForAny(std::span<kaplat::Waitable* const>(), 0);
    EXPECT_EQ(empty.kind, Kind::Failed);
}

} // namespace
