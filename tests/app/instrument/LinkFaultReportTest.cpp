// The instrument tells its main window of the link's failures: a request without an answer and a line that
// hangs up; failures met before a main window was named are told once there is one.
#include "InstrumentRig.h"

#include "drivers/common/VemoApi.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace link_fault_report_test {
namespace {

using namespace instrumenttest;

TEST(InstrumentLinkFaults, AreToldToTheMainWindowAndAVanishedLineIsClosed)
{
    testsupport::PtyPair line;
    ASSERT_TRUE(line.Ok());
    InstrumentRig rig(LINE_TEST_DRIVER);
    ASSERT_TRUE(rig.driverLoaded);
    ASSERT_TRUE(rig.Connect(line.SlavePath()));
    rig.instrument.SetAnswerTimeout(milliseconds(100));

    // No main window yet: the failure waits.
    ASSERT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return rig.instrument.GetLinkState() == KaLinkWatch::State::NoAnswer; }, kPatience));
    EXPECT_EQ(rig.Posted(), 0u);

    std::vector<KaLinkWatch::Fault> told;
    const kaplat::WindowHandle sheet = kaplat::Windows::Create([&](uint32_t message, kaplat::WParam, kaplat::LParam) {
        if (message == rig.instrument.GetLinkFaultMessage()) {
            for (const KaLinkWatch::Fault& fault : rig.instrument.HandleLinkFaults())
                told.push_back(fault);
        }
        return kaplat::LParam(0);
    });
    rig.instrument.SetMainWindow(sheet);
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].state, KaLinkWatch::State::NoAnswer);
    EXPECT_EQ(told[0].command, vemo::kMeasureAll);
    EXPECT_GE(told[0].waited, milliseconds(100));
    EXPECT_TRUE(rig.instrument.IsOpen());

    // The line hangs up: told once, the port closed, the observers hear it.
    line.CloseMaster();
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].state, KaLinkWatch::State::DeviceGone);
    EXPECT_FALSE(rig.instrument.IsOpen());
    EXPECT_EQ(rig.observer.codes.back(), KaTheodolit::NotifyDisconnected);

    rig.instrument.SetMainWindow(nullptr);
    kaplat::Windows::Destroy(sheet);
}

} // namespace
} // namespace link_fault_report_test
