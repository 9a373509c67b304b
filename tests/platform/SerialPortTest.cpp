#include "platform/Event.h"
#include "platform/SerialPort.h"
#include "platform/Wait.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace serial_port_test {
namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;
using kaplat::Event;
using kaplat::PortStatus;
using kaplat::SerialPort;
using kaplat::Wait;
using Kind = kaplat::WaitResult::Kind;
using std::chrono::milliseconds;
using testsupport::kPatience;
using testsupport::kPatienceMs;

class SerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok());
        ASSERT_EQ(port.Open(pty.SlavePath()), 0);
    }

    // Reads from the port, waiting for it, until count bytes arrived or the port stays quiet for the patience.
    std::string ReadPort(std::size_t count)
    {
        std::string got;
        while (got.size() < count && Wait::ForAny({&port}, kPatienceMs).kind == Kind::Signalled) {
            char buffer[256];
            const auto result = port.Read(buffer, sizeof buffer);
            if (result.status != PortStatus::Ok)
                break;
            got.append(buffer, result.bytes);
        }
        return got;
    }

    // Nothing came out of the port before the mark it sends now: an echo or a second copy would show first.
    void ExpectNextWrittenIsTheMark()
    {
        Event done;
        ASSERT_EQ(port.Write("#", 1, done).status, PortStatus::Ok);
        EXPECT_EQ(pty.Read(1, kPatience), "#");
    }

    testsupport::PtyPair pty;
    SerialPort port;
};

// Waits, driving the port and taking what it reads, until done is set; false on time-out.
bool WaitDone(Event& done, SerialPort& port, milliseconds timeout)
{
    for (;;) {
        const auto result = Wait::ForAny({&done, &port}, static_cast<uint32_t>(timeout.count()));
        if (result.kind != Kind::Signalled)
            return false;
        if (result.index == 0)
            return true;
        char buffer[256];
        port.Read(buffer, sizeof buffer);
    }
}

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST_F(SerialPortOnPty, BytesPassBothWaysUnchanged)
{
    // Line ends, NUL, 0xFF and the XON/XOFF characters must come through as they are, and nothing echoes.
    const std::string in("12.5\r\n\0\xff\x11\x13;", 11);
    ASSERT_TRUE(pty.Write(in, kPatience));
    EXPECT_EQ(ReadPort(in.size()), in);
    ExpectNextWrittenIsTheMark();

    Event done;
    const std::string out("ALL\r\n\x11\0\xff", 8);
    const auto result = port.Write(out.data(), out.size(), done);
    EXPECT_EQ(result.status, PortStatus::Ok);
    EXPECT_EQ(result.bytes, out.size());
    EXPECT_TRUE(done.IsSet());
    EXPECT_EQ(pty.Read(out.size(), kPatience), out);
    ExpectNextWrittenIsTheMark();
}

TEST_F(SerialPortOnPty, QuietLineIsNeitherDataNorHangUp)
{
    char byte = 0;
    EXPECT_EQ(port.Read(&byte, 1).status, PortStatus::NoData);
    EXPECT_EQ(Wait::ForAny({&port}, 50).kind, Kind::TimedOut);
    EXPECT_FALSE(port.IsHungUp());
    EXPECT_EQ(port.ClearErrors(), 0u);
}

TEST_F(SerialPortOnPty, WriteLargerThanThePtyBufferCompletesThroughTheWait)
{
    const std::string out = Pattern(1 << 20);
    Event done;
    const auto first = port.Write(out.data(), out.size(), done);
    ASSERT_EQ(first.status, PortStatus::Pending);
    EXPECT_LT(first.bytes, out.size());
    EXPECT_FALSE(done.IsSet());
    Event other;
    EXPECT_EQ(port.Write("x", 1, other).status, PortStatus::Busy);

    std::string received;
    std::thread reader([&] { received = pty.Read(out.size(), kPatience); });
    EXPECT_TRUE(WaitDone(done, port, kPatience));
    reader.join();
    const auto last = port.LastWrite();
    EXPECT_EQ(last.status, PortStatus::Ok);
    EXPECT_EQ(last.bytes, out.size());
    EXPECT_TRUE(received == out) << received.size() << " of " << out.size() << " bytes arrived";
    EXPECT_FALSE(other.IsSet());
}

// Hands the wait what the object it stands for asks, and counts the wait's passes: each pass watches it once.
class CountedPasses : public kaplat::Waitable {
public:
    explicit CountedPasses(kaplat::Waitable& object) : m_object(object) {}

    kaplat::PollRequest Watch() override
    {
        ++passes;
        return m_object.Watch();
    }
    bool Ready(const kaplat::PollRequest& request, short revents) override
    {
        return m_object.Ready(request, revents);
    }
    bool Acquire() override { return m_object.Acquire(); }

    std::atomic<int> passes{0};

private:
    kaplat::Waitable& m_object;
};

TEST_F(SerialPortOnPty, ClosedWhileAWaitWatchesItThePortOpensAgainAtOnce)
{
    Event stop;
    std::atomic<pid_t> waiter{0};
    std::thread waiting([&] {
        waiter = gettid();
        Wait::ForAny({&stop, &port}, 5 * kPatienceMs);
    });
    // The wait sleeps in poll, which holds the port's file until it returns.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return waiter != 0 && testsupport::ThreadSleepsInPoll(waiter); },
                                       kPatience));
    port.Close();
    EXPECT_EQ(port.Open(pty.SlavePath()), 0);
    stop.Set();
    waiting.join();
}

TEST_F(SerialPortOnPty, HangUpIsReportedOnceAndTheWaitDoesNotSpin)
{
    pty.CloseMaster();
    const auto first = Wait::ForAny({&port}, kPatienceMs);
    ASSERT_EQ(first.kind, Kind::Signalled);
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer).status, PortStatus::HungUp);
    EXPECT_TRUE(port.IsHungUp());
    EXPECT_EQ(port.ClearErrors(), SerialPort::ErrorIo);
    EXPECT_EQ(port.ClearErrors(), 0u);

    Event idle;
    EXPECT_EQ(Wait::ForAny({&idle, &port}, 200).kind, Kind::TimedOut);

    // A wait on the hung-up port sleeps until another object ends it, in the one pass it began with: a port
    // that stayed ready would turn the wait into a loop that never sleeps.
    Event stop;
    CountedPasses counted(port);
    std::atomic<pid_t> waiter{0};
    kaplat::WaitResult stopped;
    std::thread waiting([&] {
        waiter = testsupport::ThisThreadId();
        stopped = Wait::ForAny({&stop, &counted}, 5 * kPatienceMs);
    });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return waiter != 0 && testsupport::ThreadSleepsInPoll(waiter); },
                                       kPatience));
    stop.Set();
    waiting.join();
    EXPECT_EQ(stopped.kind, Kind::Signalled);
    EXPECT_EQ(stopped.index, 0);
    EXPECT_EQ(counted.passes, 1);

    Event done;
    EXPECT_EQ(port.Write("x", 1, done).status, PortStatus::HungUp);
    EXPECT_FALSE(done.IsSet());

    // The port is usable again once reopened on a live line.
    testsupport::PtyPair other;
    ASSERT_EQ(port.Open(other.SlavePath()), 0);
    EXPECT_FALSE(port.IsHungUp());
    EXPECT_EQ(port.Write("ok", 2, done).status, PortStatus::Ok);
    EXPECT_EQ(other.Read(2, kPatience), "ok");
}

TEST_F(SerialPortOnPty, HangUpNoticedWhileAnotherObjectWinsIsSignalledByTheNextWait)
{
    Event first;
    first.Set();
    pty.CloseMaster();
    // Both are ready: the event wins, the port has seen the hang-up.
    const auto won = Wait::ForAny({&first, &port}, 1000);
    ASSERT_EQ(won.kind, Kind::Signalled);
    EXPECT_EQ(won.index, 0);

    const auto next = Wait::ForAny({&first, &port}, 1000);
    ASSERT_EQ(next.kind, Kind::Signalled);
    EXPECT_EQ(next.index, 1);
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer).status, PortStatus::HungUp);
    EXPECT_EQ(Wait::ForAny({&first, &port}, 100).kind, Kind::TimedOut);
}

struct PendingWriteEnd {
    const char* name;
    std::function<void(testsupport::PtyPair&, SerialPort&)> end;
    PortStatus status;
    bool signalled;
};

TEST_F(SerialPortOnPty, PendingWriteEndsWithTheWayTheLineEnds)
{
    const PendingWriteEnd cases[] = {
        // A hang-up must not leave the write in flight for ever.
        {"hang-up", [](testsupport::PtyPair& p, SerialPort&) { p.CloseMaster(); }, PortStatus::HungUp, true},
        // Closing and purging drop the write quietly, so no stale completion reaches the next one.
        {"close", [](testsupport::PtyPair&, SerialPort& s) { s.Close(); }, PortStatus::NotOpen, false},
        {"purge", [](testsupport::PtyPair&, SerialPort& s) { s.Purge(SerialPort::PurgeTxAbort); },
         PortStatus::Failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PtyPair line;
        SerialPort writer;
        ASSERT_EQ(writer.Open(line.SlavePath()), 0);
        const std::string out = Pattern(1 << 20);
        Event done;
        ASSERT_EQ(writer.Write(out.data(), out.size(), done).status, PortStatus::Pending);
        c.end(line, writer);
        // Long enough for the completion that must come, short enough for the one that must not.
        EXPECT_EQ(WaitDone(done, writer, c.signalled ? kPatience : milliseconds(300)), c.signalled);
        EXPECT_EQ(writer.LastWrite().status, c.status);
        EXPECT_LT(writer.LastWrite().bytes, out.size());
    }
}

TEST_F(SerialPortOnPty, SecondOpenerIsRefusedUntilTheFirstCloses)
{
    SerialPort second;
    EXPECT_EQ(second.Open(pty.SlavePath()), EBUSY);
    EXPECT_FALSE(second.IsOpen());
    port.Close();
    EXPECT_EQ(second.Open(pty.SlavePath()), 0);
}

TEST_F(SerialPortOnPty, ConfigurationRoundTripsAndBadSettingsChangeNothing)
{
    Dcb wanted;
    wanted.BaudRate = 56000;
    wanted.ByteSize = 8;
    wanted.Set(DcbFlag::Binary, 1);
    wanted.Set(DcbFlag::OutxCtsFlow, 1);
    wanted.Set(DcbFlag::RtsControl, Dcb::RtsHandshake);
    wanted.Set(DcbFlag::OutX, 1);
    wanted.Set(DcbFlag::AbortOnError, 1); // no termios equivalent: kept as configured
    wanted.XonLim = 5;
    wanted.XonChar = 0x11;
    wanted.XoffChar = 0x13;
    ASSERT_EQ(port.Configure(wanted), 0);

    Dcb got;
    ASSERT_EQ(port.GetConfig(got), 0);
    EXPECT_EQ(got.BaudRate, 56000u);
    EXPECT_EQ(got.Flags, wanted.Flags);
    EXPECT_EQ(got.XonLim, 5);
    EXPECT_EQ(got.XoffChar, 0x13);

    Dcb bad = wanted;
    bad.ByteSize = 4;
    EXPECT_EQ(port.Configure(bad), EINVAL);
    ASSERT_EQ(port.GetConfig(got), 0);
    EXPECT_EQ(got.ByteSize, 8);
    EXPECT_EQ(got.BaudRate, 56000u);
}

TEST(SerialPort, ClosedPortRefusesEverythingAndIsNeverSignalled)
{
    SerialPort port;
    Event done;
    char byte = 0;
    Dcb dcb;
    EXPECT_EQ(port.Read(&byte, 1).status, PortStatus::NotOpen);
    EXPECT_EQ(port.Write("x", 1, done).status, PortStatus::NotOpen);
    EXPECT_EQ(port.Configure(dcb), EBADF);
    EXPECT_EQ(port.GetConfig(dcb), EBADF);
    EXPECT_EQ(port.Purge(SerialPort::PurgeRxClear), EBADF);
    EXPECT_EQ(Wait::ForAny({&port}, 20).kind, Kind::TimedOut);
    EXPECT_FALSE(done.IsSet());
}

TEST(SerialPort, OpenReportsWhyItFailed)
{
    char file[] = "/tmp/kaplat-not-a-tty-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    SerialPort port;
    EXPECT_EQ(port.Open(file), ENOTTY);
    EXPECT_EQ(port.Open("/nonexistent/ttyUSB0"), ENOENT);
    EXPECT_EQ(port.Open(""), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    unlink(file);
}

TEST(SerialPort, WindowsPortNamesMapToTtyS)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\\\\.\\COM1", "/dev/ttyS0"},
        {"\\\\.\\com12", "/dev/ttyS11"},
        {"COM3", "/dev/ttyS2"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"\\\\.\\COM0", "\\\\.\\COM0"},
        {"\\\\.\\COM", "\\\\.\\COM"},
        {"\\\\.\\COM1x", "\\\\.\\COM1x"},
        {"\\\\.\\COM-1", "\\\\.\\COM-1"},
        {"\\\\.\\", "\\\\.\\"},
        {"", ""},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(SerialPort::DevicePath(name), path) << name;
}

} // namespace
} // namespace serial_port_test
