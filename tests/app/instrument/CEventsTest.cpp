#include "app/instrument/CEvents.h"

#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records which handler ran; a handler ends the wait when its slot is in endOn.
class Recorder : public CEvents {
public:
    class Handler : public LinkHdl {
    public:
        Handler(Recorder& owner, int slot) : m_owner(owner), m_slot(slot) {}
        std::int32_t Run(void*) { return m_owner.Record(m_slot); }

    private:
        Recorder& m_owner;
        int m_slot;
    };

    std::int32_t AddHandled(bool manualReset = false)
    {
        auto handler = std::make_unique<Handler>(*this, GetEventCount());
        const std::int32_t index = AddEvent(Link(handler.get(), &Handler::Run), manualReset, false);
        handlers.push_back(std::move(handler));
        return index;
    }

    std::int32_t Record(int slot)
    {
        calls.push_back(slot);
        return slot == endOn ? 1 : 0;
    }

    std::int32_t OnEvent(std::int32_t index) override { return Record(100 + index); }
    std::int32_t OnTimeout() override
    {
        ++timeouts;
        return endOnTimeout ? 1 : 0;
    }
    std::int32_t OnWaitFailed() override
    {
        ++failures;
        return CEvents::OnWaitFailed();
    }

    std::vector<std::unique_ptr<Handler>> handlers;
    std::vector<int> calls;
    int endOn = -1;
    bool endOnTimeout = true;
    std::atomic<int> timeouts{0};
    int failures = 0;
};

TEST(CEvents, TableIsFullAtSixAndKeepsItsHandlers)
{
    Recorder events;
    for (int i = 0; i < CEvents::MaxEvents; ++i)
        EXPECT_EQ(events.AddHandled(), i);
    EXPECT_EQ(events.AddHandled(), -1);
    EXPECT_EQ(events.AddEvent(false, false), -1);
    EXPECT_EQ(events.GetEventCount(), 6);

    events.endOn = 5;
    EXPECT_EQ(events.SignalEvent(5), 1);
    EXPECT_EQ(events.WaitAll(testsupport::kPatienceMs), CEvents::WaitEndedByEvent);
    EXPECT_EQ(events.calls, std::vector<int>{5});
}

TEST(CEvents, DispatchesLowestSignalledFirstUntilSomethingEndsTheLoop)
{
    Recorder events;
    for (int i = 0; i < 4; ++i)
        events.AddHandled();
    events.SignalEvent(3);
    events.SignalEvent(1);
    events.SignalEvent(2);
    // Slot 3 lies beyond the slots waited for and stays signalled.
    EXPECT_EQ(events.WaitFirstN(2, 0), CEvents::WaitEndedByTimeout);
    EXPECT_EQ(events.calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(events.timeouts.load(), 1);

    events.calls.clear();
    events.SignalEvent(0);
    EXPECT_EQ(events.WaitOne(3, 0), CEvents::WaitEndedByTimeout);
    EXPECT_EQ(events.calls, std::vector<int>{3});

    events.calls.clear();
    events.endOn = 0;
    events.endOnTimeout = false;
    EXPECT_EQ(events.WaitAll(0), CEvents::WaitEndedByEvent);
    EXPECT_EQ(events.calls, std::vector<int>{0});
}

TEST(CEvents, TimeOutsAreWaitedThroughUnlessTheHandlerEndsTheLoop)
{
    Recorder events;
    events.AddHandled();
    events.endOnTimeout = false;
    events.endOn = 0;
    bool timedOutTwice = false;
    std::thread setter([&] {
        timedOutTwice = testsupport::WaitUntil([&] { return events.timeouts >= 2; });
        events.SignalEvent(0);
    });
    EXPECT_EQ(events.WaitAll(5), CEvents::WaitEndedByEvent);
    setter.join();
    EXPECT_TRUE(timedOutTwice);
}

TEST(CEvents, SlotWithoutHandlerGoesToOnEventAndManualResetStaysSet)
{
    Recorder events;
    events.AddHandled();
    ASSERT_EQ(events.AddEvent(true, true), 1);
    events.endOn = 101;
    EXPECT_EQ(events.WaitAll(0), CEvents::WaitEndedByEvent);
    EXPECT_EQ(events.WaitAll(0), CEvents::WaitEndedByEvent);
    EXPECT_EQ(events.calls, (std::vector<int>{101, 101}));
}

TEST(CEvents, NothingToWaitForIsReportedAndRefused)
{
    testsupport::CapturedDebugOutput output;
    Recorder events;
    EXPECT_EQ(events.WaitAll(0), 0);
    EXPECT_EQ(events.WaitFirstN(0, 0), 0);
    EXPECT_NE(output.Text().find("No Events to wait for!"), std::string::npos);
    EXPECT_EQ(events.SignalEvent(0), 0);

    events.AddHandled();
    output.Clear();
    EXPECT_EQ(events.WaitOne(1, 0), 0);
    EXPECT_EQ(events.WaitOne(-1, 0), 0);
    EXPECT_NE(output.Text().find("No Events to wait for!"), std::string::npos);
    EXPECT_EQ(events.SignalEvent(-1), 0);
    EXPECT_EQ(events.SignalEvent(6), 0);

    // Waiting for slots the table does not have fails, and the failure ends the loop.
    EXPECT_EQ(events.WaitFirstN(3, 0), CEvents::WaitEndedByFailure);
    EXPECT_EQ(events.failures, 1);
    EXPECT_TRUE(events.calls.empty());

    EXPECT_EQ(events.RemoveLastEvent(), 1);
    EXPECT_EQ(events.RemoveLastEvent(), 0);
    EXPECT_EQ(events.GetEventCount(), 0);
}

} // namespace
