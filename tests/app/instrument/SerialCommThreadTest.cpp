// The link driven by a communication thread of its own against a pseudo-terminal, as the instrument uses it.
#include "app/instrument/CThreadMessageQueue.h"
#include "app/instrument/SerialComm.h"
#include "ReceivedBytes.h"

#include "core/util/KaTextCodec.h"
#include "platform/Event.h"
#include "platform/Wait.h"
#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace serial_comm_thread_test {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testsupport::kPatience;
using testsupport::WaitUntil;

// Cuts what arrives into lines at the terminator and hands them to the test through a locked queue.
class LineLink : public SerialComm {
public:
    explicit LineLink(std::int32_t ringSize) : SerialComm(ringSize)
    {
        stopIndex = AddEvent(Link(this, &LineLink::OnStop), false, false);
    }

    std::int32_t OnLineReceived() override
    {
        std::string line;
        for (std::int32_t c = GetChar(); c >= 0; c = GetChar())
            line += static_cast<char>(c);
        lines.Push(std::make_unique<std::string>(std::move(line)));
        lineArrived.Set();
        return 0;
    }
    std::int32_t OnWriteQueueEmpty() override
    {
        ++queueEmptied;
        return 0;
    }
    std::int32_t OnStop(void*) { return 1; }

    // Up to count lines, waiting at most timeout for them.
    std::vector<std::string> TakeLines(std::size_t count, milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        std::vector<std::string> got;
        while (got.size() < count) {
            if (const std::unique_ptr<std::string> line = lines.Pop()) {
                got.push_back(*line);
                continue;
            }
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || kaplat::Wait::ForAny({&lineArrived}, static_cast<std::uint32_t>(left)).kind !=
                                 kaplat::WaitResult::Kind::Signalled)
                break;
        }
        return got;
    }

    // The text on its way goes out in parts: the port took some of its bytes and holds the rest.
    bool WriteIsSplit()
    {
        const kaplat::PortResult last = Port().LastWrite();
        return last.status == kaplat::PortStatus::Pending && last.bytes > 0;
    }

    std::int32_t stopIndex = -1;
    CThreadMessageQueue<std::string> lines;
    kaplat::Event lineArrived;
    std::atomic<int> queueEmptied{0};
};

// A link on a pseudo-terminal with its communication thread running.
class LinkOnThread {
public:
    explicit LinkOnThread(std::int32_t ringSize = 10000) : link(ringSize) {}
    ~LinkOnThread()
    {
        Stop();
        link.CloseComm();
    }

    // The loop waits up to timeoutMs at a time, the link's own time-out unless given.
    bool Start(std::optional<std::uint32_t> timeoutMs = std::nullopt)
    {
        if (!pty.Ok() || !link.OpenComm(string2wstring(pty.SlavePath())))
            return false;
        received.Watch(link);
        link.SetTerminator('\r');
        link.DoReadComm();
        const std::uint32_t timeout = timeoutMs.value_or(link.GetWaitTimeout());
        thread = std::thread([this, timeout] { ended = link.WaitFirstN(link.stopIndex, timeout); });
        return true;
    }

    void Stop()
    {
        if (!thread.joinable())
            return;
        link.SignalEvent(link.stopIndex);
        thread.join();
    }

    // Sends bytes to the link, which takes them before anything else is sent.
    bool SendTaken(const std::string& bytes)
    {
        received.Sent(bytes);
        return pty.Write(bytes, kPatience) && received.WaitUntilTaken(kPatience);
    }

    testsupport::PtyPair pty;
    instrumenttest::ReceivedBytes received;
    LineLink link;
    std::thread thread;
    std::atomic<std::int32_t> ended{-1};
};

TEST(SerialCommThread, TextsGoOutInOrderEachOnce)
{
    LinkOnThread t;
    ASSERT_TRUE(t.Start());
    // The long text cannot go out in one piece while the other side reads nothing: it stays on its way.
    const std::string longText(200000, 'L');
    t.link.WriteComm("INIT\r\n");
    t.link.WriteComm(longText.c_str());
    t.link.WriteCommChar('x');
    t.link.WriteComm("ALL\r\n");
    ASSERT_TRUE(WaitUntil([&] { return t.link.WriteIsSplit(); }, kPatience));

    const std::string expected = "INIT\r\n" + longText + "x" + "ALL\r\n";
    EXPECT_TRUE(t.pty.Read(expected.size(), kPatience) == expected);
    // Nothing goes out twice: a copy would come before the next text.
    t.link.WriteComm("END\r\n");
    EXPECT_EQ(t.pty.Read(5, kPatience), "END\r\n");
    EXPECT_TRUE(WaitUntil([&] { return !t.link.IsWritePending(); }, kPatience));
    EXPECT_GE(t.link.queueEmptied.load(), 1);
}

struct ReceiveCase {
    const char* name;
    std::vector<std::string> chunks; // each written once the link has taken the one before
    std::vector<std::string> lines;
};

TEST(SerialCommThread, ReceivedBytesAreCutIntoRecordsAtTheTerminator)
{
    constexpr std::int32_t RingSize = 64;
    const ReceiveCase cases[] = {
        {"record split across writes", {"M;1;", "12.5", "0;3\r"}, {"M;1;12.50;3\r"}},
        {"two records in one write", {"M;1\rM;2\r"}, {"M;1\r", "M;2\r"}},
        {"garbage, then a record", {"\x01\xff\0junk\r"s, "M;3\r"}, {"\x01\xffjunk\r", "M;3\r"}},
        {"record longer than the ring", {std::string(3 * RingSize, 'x') + "\r", "M;4\r"}, {"M;4\r"}},
        {"record exactly as long as the ring", {std::string(RingSize - 1, 'y') + "\r"},
         {std::string(RingSize - 1, 'y') + "\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkOnThread t(RingSize);
        ASSERT_TRUE(t.Start());
        for (const std::string& chunk : c.chunks)
            ASSERT_TRUE(t.SendTaken(chunk));
        EXPECT_EQ(t.link.TakeLines(c.lines.size(), kPatience), c.lines);
        // No other record: one would come before the next.
        ASSERT_TRUE(t.SendTaken("M;end\r"));
        EXPECT_EQ(t.link.TakeLines(1, kPatience), std::vector<std::string>{"M;end\r"});
        EXPECT_EQ(t.link.GetCount(), 0);

        // The link still answers.
        t.link.WriteComm("ACK\r");
        EXPECT_EQ(t.pty.Read(4, kPatience), "ACK\r");
    }
}

TEST(SerialCommThread, HangUpIsReportedWithoutSpinningAndTheLinkCanReconnect)
{
    const testsupport::CapturedDebugOutput output;
    LinkOnThread t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(t.pty.Write("M;1\rM;", kPatience));
    EXPECT_EQ(t.link.TakeLines(1, kPatience), std::vector<std::string>{"M;1\r"});
    t.pty.CloseMaster();

    using LineError = SerialComm::LineError;
    EXPECT_TRUE(WaitUntil([&] { return t.link.GetLineErrorCount(LineError::Io) > 0; }, kPatience));
    EXPECT_NE(output.Text().find("hung up"), std::string::npos) << output.Text();

    // The thread goes on waiting: it sleeps in its wait, which a port that stayed ready would never let it do.
    // Texts for the lost line do not pile up.
    t.link.WriteComm("lost 1\r");
    t.link.WriteComm("lost 2\r");
    EXPECT_TRUE(WaitUntil([&] { return testsupport::ThreadSleepsInPoll(t.received.TakingThreadId()); }, kPatience));
    EXPECT_FALSE(t.link.IsWritePending());
    EXPECT_TRUE(t.link.TakeLines(1, milliseconds(0)).empty());

    // Reconnected to a live line while the thread keeps running.
    testsupport::PtyPair other;
    ASSERT_TRUE(other.Ok());
    t.link.CloseComm();
    ASSERT_TRUE(t.link.OpenComm(string2wstring(other.SlavePath())));
    t.link.DoReadComm();
    t.link.WriteComm("INIT\r");
    t.link.WriteComm("ALL\r");
    EXPECT_EQ(other.Read(9, kPatience), "INIT\rALL\r");
    ASSERT_TRUE(other.Write("M;2\r", kPatience));
    EXPECT_EQ(t.link.TakeLines(1, kPatience), std::vector<std::string>{"M;2\r"});
}

TEST(SerialCommThread, StopEventEndsTheLoopWithoutWaitingForATimeOut)
{
    // Each wait of the loop may last far longer than the test waits for the loop to end.
    constexpr milliseconds LongTimeOut = 10 * kPatience;
    LinkOnThread t;
    ASSERT_TRUE(t.Start(static_cast<std::uint32_t>(LongTimeOut.count())));
    t.link.WriteComm("ALL\r");
    EXPECT_EQ(t.pty.Read(4, kPatience), "ALL\r");
    // The loop has handled the write and waits again.
    ASSERT_TRUE(WaitUntil([&] { return t.link.queueEmptied.load() > 0; }, kPatience));

    t.link.SignalEvent(t.link.stopIndex);
    EXPECT_TRUE(WaitUntil([&] { return t.ended.load() >= 0; }, kPatience));
    EXPECT_EQ(t.ended.load(), CEvents::WaitEndedByEvent);
}

} // namespace
} // namespace serial_comm_thread_test
