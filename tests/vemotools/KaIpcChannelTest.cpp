#include "vemotools/ipc/KaIpcChannel.h"
#include "vemotools/ipc/KaIpcFrameReader.h"
#include "vemotools/ipc/KaIpcReadySet.h"
#include "tests/support/WaitUntil.h"
#include "tests/vemotools/IpcTestFrames.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ipctest;

// Two connected local sockets; the first is non-blocking, as a channel keeps its own.
struct SocketPair {
    SocketPair()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            near = KaUniqueFd(fds[0]);
            far = KaUniqueFd(fds[1]);
            ::fcntl(near.Get(), F_SETFL, O_NONBLOCK);
        }
    }
    void Write(const Bytes& bytes) const { WriteAll(far.Get(), bytes); }
    int Waiting() const
    {
        int bytes = -1;
        ::ioctl(near.Get(), FIONREAD, &bytes);
        return bytes;
    }
    KaUniqueFd near;
    KaUniqueFd far;
};

TEST(KaIpcFrameReader, AssemblesAFrameFromPiecesAndReadsNothingOfTheNext)
{
    SocketPair pair;
    KaIpcFrameReader reader;
    KaIpcFrame frame;
    const Bytes first = Message(7, 31, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    const Bytes second = Message(8, 20);

    pair.Write(Bytes(first.begin(), first.begin() + 9)); // part of the header
    EXPECT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Pending);
    pair.Write(Bytes(first.begin() + 9, first.end() - 3)); // the rest of it and part of the payload
    EXPECT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Pending);
    Bytes rest(first.end() - 3, first.end());
    rest.insert(rest.end(), second.begin(), second.end());
    pair.Write(rest);

    ASSERT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Frame);
    EXPECT_EQ(frame.kind, KaIpcFrame::Message);
    EXPECT_EQ(frame.sequence, 7u);
    EXPECT_EQ(frame.id, 31u);
    EXPECT_FALSE(frame.skipped);
    EXPECT_EQ(frame.payload, (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    // The next frame is still in the socket, so a watcher of the socket wakes for it.
    EXPECT_EQ(pair.Waiting(), int(second.size()));

    ASSERT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Frame);
    EXPECT_EQ(frame.sequence, 8u);
    EXPECT_TRUE(frame.payload.empty());
    pair.far.Reset();
    EXPECT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Closed);
}

TEST(KaIpcFrameReaderThreads, FramesOfAnotherVersionKindOrSizeAreReadPastAndMarkedSkipped)
{
    struct Case {
        const char* what;
        Bytes header;
        std::size_t payloadBytes; // written after the header
    };
    Bytes otherVersion = FrameBytes(KaIpcFrame::Message, 1, 31, {}, 8);
    otherVersion[4] = 2;
    const Case cases[] = {
        {"version 2", otherVersion, 8},
        {"kind 3", FrameBytes(3, 1, 31, {}, 8), 8},
        {"payload above the limit", FrameBytes(KaIpcFrame::Message, 1, 3, {}, KaIpcFrame::kMaxPayload + 1),
         KaIpcFrame::kMaxPayload + 1},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        std::thread writer([&] {
            pair.Write(c.header);
            const Bytes filler(65536, 0xAB);
            for (std::size_t left = c.payloadBytes; left > 0;) {
                const std::size_t size = std::min(left, filler.size());
                pair.Write(Bytes(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(size)));
                left -= size;
            }
            pair.Write(Message(2, 20));
        });
        const KaIpcFrame frame = ReadFrame(pair.near.Get());
        EXPECT_TRUE(frame.skipped) << c.what;
        EXPECT_TRUE(frame.payload.empty()) << c.what;
        const KaIpcFrame next = ReadFrame(pair.near.Get());
        writer.join();
        EXPECT_EQ(next.sequence, 2u) << c.what;
        EXPECT_FALSE(next.skipped) << c.what;
    }
}

// A header may announce up to the limit; the reader makes room as the payload arrives, so a peer that
// announces much and sends little makes it hold little.
TEST(KaIpcFrameReader, HoldsRoomOnlyForThePayloadThatArrived)
{
    constexpr std::size_t kPiece = KaIpcFrameReader::kPiece;
    {
        SocketPair pair;
        KaIpcFrameReader reader;
        KaIpcFrame frame;
        const Bytes start(10, 0x5A);
        pair.Write(FrameBytes(KaIpcFrame::Message, 1, 3, start, KaIpcFrame::kMaxPayload));
        EXPECT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Pending);
        EXPECT_LE(reader.HeldBytes(), 2 * start.size() + kPiece);
    }

    // The payload still comes whole, in whatever pieces it arrives.
    Bytes payload(300000);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 7);
    const Bytes bytes = Message(2, 4, payload);
    SocketPair pair;
    KaIpcFrameReader reader;
    KaIpcFrame frame;
    constexpr std::size_t kWritten = 30001; // small enough for the socket's buffer
    std::size_t sent = 0;
    KaIpcFrameReader::Status status = KaIpcFrameReader::Status::Pending;
    while (status == KaIpcFrameReader::Status::Pending && sent < bytes.size()) {
        const std::size_t size = std::min(kWritten, bytes.size() - sent);
        pair.Write(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(sent),
                         bytes.begin() + static_cast<std::ptrdiff_t>(sent + size)));
        sent += size;
        status = reader.Read(pair.near.Get(), frame);
        if (status == KaIpcFrameReader::Status::Pending) {
            EXPECT_LE(reader.HeldBytes(), 2 * sent + kPiece);
        }
    }
    ASSERT_EQ(status, KaIpcFrameReader::Status::Frame);
    EXPECT_EQ(frame.payload, payload);
    EXPECT_EQ(reader.HeldBytes(), 0u);
}

TEST(KaIpcFrameReader, BytesThatStartNoFrameBreakTheConnection)
{
    SocketPair pair;
    Bytes bad = Message(1, 20);
    bad[0] = 'X';
    pair.Write(bad);
    KaIpcFrameReader reader;
    KaIpcFrame frame;
    EXPECT_EQ(reader.Read(pair.near.Get(), frame), KaIpcFrameReader::Status::Broken);
}

TEST(KaIpcChannelThreads, AnOuterSendsAcknowledgementThatComesWhileAnInnerSendWaitsCompletesIt)
{
    SocketPair pair;
    KaIpcReadySet readySet;
    std::vector<KaIpcSendResult> inner;
    KaIpcChannel* self = nullptr;
    KaIpcChannel channel(readySet, [&](std::uint32_t id, std::span<const unsigned char>) {
        // Handling the peer's message, this side sends in turn.
        if (id == 50)
            inner.push_back(self->Send(60, {}));
        return true;
    });
    self = &channel;
    channel.SetTimeout(testsupport::kPatience);
    channel.Attach(KaUniqueFd(::dup(pair.near.Get())), 0);
    pair.near.Reset();

    KaIpcFrame ackOfPeerMessage;
    std::thread peer([&] {
        ::fcntl(pair.far.Get(), F_SETFL, O_NONBLOCK);
        const KaIpcFrame outer = ReadFrame(pair.far.Get());
        pair.Write(Message(1, 50));
        const KaIpcFrame nested = ReadFrame(pair.far.Get());
        // Both acknowledgements at once, the outer send's first.
        Bytes acks = Ack(outer.sequence, outer.id);
        const Bytes second = Ack(nested.sequence, nested.id);
        acks.insert(acks.end(), second.begin(), second.end());
        pair.Write(acks);
        ackOfPeerMessage = ReadFrame(pair.far.Get());
    });
    const KaIpcSendResult outer = channel.Send(40, {});
    peer.join();

    EXPECT_EQ(outer, KaIpcSendResult::Delivered);
    EXPECT_EQ(inner, std::vector<KaIpcSendResult>{KaIpcSendResult::Delivered});
    EXPECT_EQ(ackOfPeerMessage.kind, KaIpcFrame::Acknowledge);
    EXPECT_EQ(ackOfPeerMessage.sequence, 1u);
    EXPECT_TRUE(ackOfPeerMessage.AcknowledgesHandled());
}

// Handling the peer's message takes this side longer than its time-out; the time is its own, not the peer's, so
// the send that waits meanwhile still takes the acknowledgement that comes right after.
TEST(KaIpcChannelThreads, TheTimeSpentHandlingThePeersMessagesIsNotCountedAgainstThePeer)
{
    constexpr auto kTimeout = std::chrono::milliseconds(300);
    SocketPair pair;
    KaIpcReadySet readySet;
    const auto start = std::chrono::steady_clock::now();
    KaIpcChannel channel(readySet, [&](std::uint32_t, std::span<const unsigned char>) {
        // A long handler: it returns once twice the time-out has passed since the send began.
        while (std::chrono::steady_clock::now() - start < 2 * kTimeout)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    });
    channel.SetTimeout(kTimeout);
    channel.Attach(KaUniqueFd(::dup(pair.near.Get())), 0);
    pair.near.Reset();

    std::thread peer([&] {
        const KaIpcFrame sent = ReadFrame(pair.far.Get());
        pair.Write(Message(1, 50));
        const KaIpcFrame handled = ReadFrame(pair.far.Get());
        EXPECT_EQ(handled.kind, KaIpcFrame::Acknowledge);
        // A channel that gave up has closed the connection.
        const Bytes ack = Ack(sent.sequence, sent.id);
        ::send(pair.far.Get(), ack.data(), ack.size(), MSG_NOSIGNAL);
    });
    const KaIpcSendResult result = channel.Send(40, {});
    peer.join();
    EXPECT_EQ(result, KaIpcSendResult::Delivered);
    EXPECT_TRUE(channel.IsConnected());
}

} // namespace
