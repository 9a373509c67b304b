#include "app/instrument/SerialComm.h"

#include "core/util/KaTextCodec.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;
using kaplat::SerialPort;
using std::chrono::milliseconds;
using testsupport::kPatience;
using CommLineError = SerialComm::LineError;

constexpr milliseconds Quiet(200);

std::wstring PathOf(const testsupport::PtyPair& pty)
{
    return string2wstring(pty.SlavePath());
}

// Runs the wait loop on the test's own thread until the last queued text is sent.
class StepLink : public SerialComm {
public:
    StepLink() : SerialComm(256) {}
    std::int32_t OnWriteQueueEmpty() override { return 1; }
    using SerialComm::HandleCommErrors;
};

TEST(SerialComm, OpenFailsWithStateTwoAndAHeldPortCannotBeOpenedTwice)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialComm first(64);
    EXPECT_EQ(first.GetState(), SerialCommPort::StateClosed);
    EXPECT_TRUE(SerialCommPort::TestPort(PathOf(pty)));
    ASSERT_TRUE(first.OpenComm(PathOf(pty)));
    EXPECT_EQ(first.GetState(), SerialCommPort::StateOpen);
    EXPECT_EQ(first.GetPortName(), PathOf(pty));

    SerialComm second(64);
    EXPECT_FALSE(second.OpenComm(L"/nonexistent/ttyUSB0"));
    EXPECT_EQ(second.GetState(), SerialCommPort::StateOpenFailed);
    EXPECT_FALSE(second.OpenComm(PathOf(pty)));
    EXPECT_EQ(second.GetState(), SerialCommPort::StateOpenFailed);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(SerialCommPort::TestPort(PathOf(pty)));

    EXPECT_EQ(first.CloseComm(), 1);
    EXPECT_EQ(first.GetState(), SerialCommPort::StateClosed);
    EXPECT_TRUE(second.ReOpenComm()) << "the stored name is opened again";
}

TEST(SerialComm, OpenTakesThePortSettingsWithoutFlowControl)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialComm link(64);
    Dcb dcb = link.GetDCB();
    dcb.BaudRate = 110;
    dcb.Set(DcbFlag::OutxCtsFlow, 1);
    dcb.Set(DcbFlag::OutxDsrFlow, 1);
    dcb.Set(DcbFlag::OutX, 1);
    link.SetDCB(dcb);
    EXPECT_FALSE(link.ApplyCommState()) << "the port is closed";

    ASSERT_TRUE(link.OpenComm(PathOf(pty)));
    const Dcb& opened = link.GetDCB();
    EXPECT_NE(opened.BaudRate, 110u);
    EXPECT_EQ(opened.Get(DcbFlag::OutxCtsFlow), 0u);
    EXPECT_EQ(opened.Get(DcbFlag::OutxDsrFlow), 0u);
    EXPECT_EQ(link.GetHandshakeText(), L"None");

    ASSERT_EQ(link.SetBaudRate(19200), 1);
    EXPECT_TRUE(link.ApplyCommState());
    link.SetBaudRate(4800);
    EXPECT_TRUE(link.ReadCommState());
    EXPECT_EQ(link.GetDCB().BaudRate, 19200u);
}

TEST(SerialComm, SecondTextGoesOutOnlyAfterTheFirstCompleted)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    StepLink link;
    ASSERT_TRUE(link.OpenComm(PathOf(pty)));
    link.WriteComm("one\r");
    link.WriteComm("two\r");
    link.WriteComm(nullptr);
    link.WriteCommChar(0);
    EXPECT_TRUE(link.IsWritePending());
    EXPECT_EQ(pty.Read(4, kPatience), "one\r");
    EXPECT_EQ(pty.Read(1, Quiet), "") << "nothing follows until the completion is handled";

    EXPECT_EQ(link.WaitFirstN(link.GetReadEventIndex(), testsupport::kPatienceMs), CEvents::WaitEndedByEvent);
    EXPECT_EQ(pty.Read(4, kPatience), "two\r");
    EXPECT_FALSE(link.IsWritePending());
}

TEST(SerialComm, TextsWrittenWhileClosedAreDropped)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    StepLink link;
    link.WriteComm("lost\r");
    link.WriteCommChar('x');
    EXPECT_FALSE(link.IsWritePending());

    ASSERT_TRUE(link.OpenComm(PathOf(pty)));
    link.WriteComm("kept\r");
    EXPECT_EQ(link.WaitFirstN(link.GetReadEventIndex(), testsupport::kPatienceMs), CEvents::WaitEndedByEvent);
    EXPECT_EQ(pty.Read(5, kPatience), "kept\r");
    EXPECT_EQ(pty.Read(1, Quiet), "");

    // Closing drops a text that has not gone out yet.
    link.WriteComm("first\r");
    link.WriteComm("second\r");
    link.CloseComm();
    EXPECT_FALSE(link.IsWritePending());
    ASSERT_TRUE(link.OpenComm(PathOf(pty)));
    EXPECT_EQ(pty.Read(64, Quiet).find("second"), std::string::npos);
}

struct ErrorCase {
    std::uint32_t mask;
    std::vector<CommLineError> counted;
};

TEST(SerialComm, LineErrorsAreCountedOnePerOccurrence)
{
    const ErrorCase cases[] = {
        {SerialPort::ErrorBreak, {CommLineError::Break}},
        {SerialPort::ErrorFrame | SerialPort::ErrorRxParity, {CommLineError::Frame, CommLineError::Parity}},
        {SerialPort::ErrorIo | SerialPort::ErrorOverrun | SerialPort::ErrorRxOver,
         {CommLineError::Io, CommLineError::Overrun, CommLineError::RxOver}},
        {SerialPort::ErrorDeviceNotSelected | SerialPort::ErrorMode | SerialPort::ErrorOutOfPaper |
             SerialPort::ErrorTxFull,
         {CommLineError::DeviceNotSelected, CommLineError::Mode, CommLineError::OutOfPaper, CommLineError::TxFull}},
        {0x0020, {}},
    };
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        StepLink link;
        ASSERT_TRUE(link.OpenComm(PathOf(pty)));
        link.HandleCommErrors(c.mask);
        link.HandleCommErrors(c.mask);
        for (int e = 0; e <= static_cast<int>(CommLineError::TxFull); ++e) {
            const auto error = static_cast<CommLineError>(e);
            const bool counted = std::find(c.counted.begin(), c.counted.end(), error) != c.counted.end();
            EXPECT_EQ(link.GetLineErrorCount(error), counted ? 2 : 0) << e;
        }
        // Opening again starts the count afresh.
        link.CloseComm();
        ASSERT_TRUE(link.OpenComm(PathOf(pty)));
        EXPECT_EQ(link.GetLineErrorCount(CommLineError::Break) + link.GetLineErrorCount(CommLineError::Io), 0);
    }
}

} // namespace
