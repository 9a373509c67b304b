#include "platform/Event.h"
#include "platform/Wait.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace event_wait_test {
namespace {

using kaplat::Event;
using kaplat::Wait;
using Kind = kaplat::WaitResult::Kind;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testsupport::kPatience;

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
        // Not bounded closely: a loaded machine may wake the thread late.
        EXPECT_LT(elapsed, kPatience);
    }
}

TEST(EventWait, WakesWhenAnotherThreadSetsTheEvent)
{
    Event idle;
    Event wanted;
    const pid_t waiter = testsupport::ThisThreadId();
    std::thread setter([&] {
        // Once the test's thread waits.
        testsupport::WaitUntil([&] { return testsupport::ThreadSleepsInPoll(waiter); }, kPatience);
        wanted.Set();
    });
    // The wait lasts far longer than the test waits: only the event can end it in time.
    const auto result = Wait::ForAny({&idle, &wanted}, 5 * testsupport::kPatienceMs);
    setter.join();
    EXPECT_EQ(result.kind, Kind::Signalled);
    EXPECT_EQ(result.index, 1);
}

TEST(EventWait, AutomaticResetReleasesOneOfTwoWaitersAtATime)
{
    // Waits far longer than the test: each waiter ends only by a signal.
    constexpr std::uint32_t LongWaitMs = 5 * testsupport::kPatienceMs;
    Event event;
    kaplat::WaitResult results[2];
    std::atomic<pid_t> waiters[2] = {0, 0};
    std::atomic<int> returned{0};
    auto wait = [&](int i) {
        waiters[i] = testsupport::ThisThreadId();
        results[i] = Wait::ForAny({&event}, LongWaitMs);
        ++returned;
    };
    std::thread first(wait, 0);
    std::thread second(wait, 1);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            return waiters[0] && waiters[1] && testsupport::ThreadSleepsInPoll(waiters[0]) &&
                   testsupport::ThreadSleepsInPoll(waiters[1]);
        },
        kPatience));

    // The first signal releases one waiter and is used up; the second releases the other. A signal that
    // released both would leave the second one pending.
    event.Set();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return returned.load() >= 1; }, kPatience));
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(results[0].kind, Kind::Signalled);
    EXPECT_EQ(results[1].kind, Kind::Signalled);
    EXPECT_FALSE(event.IsSet());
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
} // namespace event_wait_test
