#include "vemotools/ipc/KaIpcChannel.h"
#include "vemotools/ipc/KaIpcFrameReader.h"
#include "vemotools/ipc/KaIpcReadySet.h"
#include "tests/support/IpcBusyPeer.h"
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
#include <functional>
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

// However the peer keeps the channel busy while a send waits for an acknowledgement that never comes, the send
// ends at its deadline and drops the peer, while the peer is still at it: the thread that sends is served again.
TEST(KaIpcChannelThreads, ASendEndsAtItsDeadlineWhateverThePeerSendsMeanwhile)
{
    constexpr auto kTimeout = std::chrono::milliseconds(300);
    constexpr std::uint32_t kAsk = 50;
    constexpr std::uint32_t kAnswer = 60;
    struct Case {
        const char* what;
        // Plays the peer after it read the send's message, which it never acknowledges; returns when closed.
        std::function<void(testsupport::IpcBusyPeer&)> play;
    };
    const auto patience = std::chrono::steady_clock::now() + testsupport::kPatience;
    const Case cases[] = {
        {"refused messages back to back",
         [&](testsupport::IpcBusyPeer& peer) {
             for (std::uint32_t sequence = 1; std::chrono::steady_clock::now() < patience; ++sequence) {
                 if (!peer.Write(Message(sequence, 99)))
                     return;
             }
         }},
        {"asks again and again, acknowledging only the answers, each just before it asks again",
         [&](testsupport::IpcBusyPeer& peer) {
             for (std::uint32_t sequence = 1; std::chrono::steady_clock::now() < patience; ++sequence) {
                 KaIpcFrame answer;
                 if (!peer.Write(Message(sequence, kAsk)) || !peer.NextMessage(answer))
                     return;
                 std::this_thread::sleep_for(kTimeout * 2 / 3);
                 if (!peer.Write(Ack(answer.sequence, answer.id)))
                     return;
             }
         }},
        {"asks again before it acknowledges the answer to its last question, and never the first message",
         [&](testsupport::IpcBusyPeer& peer) {
             KaIpcFrame previous;
             for (std::uint32_t sequence = 1; std::chrono::steady_clock::now() < patience; ++sequence) {
                 KaIpcFrame answer;
                 if (!peer.Write(Message(sequence, kAsk)) || !peer.NextMessage(answer))
                     return;
                 if (sequence > 1 && !peer.Write(Ack(previous.sequence, previous.id)))
                     return;
                 previous = answer;
                 std::this_thread::sleep_for(kTimeout * 2 / 3);
             }
         }},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        KaIpcReadySet readySet;
        KaIpcChannel* self = nullptr;
        KaIpcChannel channel(readySet, [&](std::uint32_t id, std::span<const unsigned char>) {
            if (id == kAsk)
                self->Send(kAnswer, {});
            return id == kAsk;
        });
        self = &channel;
        channel.SetTimeout(kTimeout);
        channel.Attach(KaUniqueFd(::dup(pair.near.Get())), 0);
        pair.near.Reset();

        bool droppedWhileBusy = false;
        std::thread peerThread([&] {
            testsupport::IpcBusyPeer peer(pair.far.Get());
            KaIpcFrame sent;
            if (peer.Next(sent))
                c.play(peer);
            droppedWhileBusy = peer.Closed();
        });
        const KaIpcSendResult result = channel.Send(40, {});
        peerThread.join();
        // The send itself timed out, or a send inside it did and dropped the peer under it.
        EXPECT_TRUE(result == KaIpcSendResult::TimedOut || result == KaIpcSendResult::PeerLost) << c.what;
        EXPECT_TRUE(droppedWhileBusy) << c.what;
        EXPECT_FALSE(channel.IsConnected()) << c.what;
    }
}

// A large payload gets the time a slow machine needs for it on top of the time-out, far less than a second per
// MiB: the window thread that waits for a peer that took the whole point list of a large project and never
// answers is not held for half a minute.
TEST(KaIpcChannel, ALargePayloadGetsTheTimeASlowMachineNeedsForItNotASecondPerMiB)
{
    using std::chrono::milliseconds;
    constexpr milliseconds kTimeout = KaIpcChannel::kDefaultTimeout;
    EXPECT_EQ(KaIpcChannel::SendTime(kTimeout, 0), kTimeout);
    EXPECT_EQ(KaIpcChannel::SendTime(kTimeout, 1000), kTimeout);
    // The point list of a project of 200 000 points.
    const std::size_t list = 25'000'000;
    EXPECT_GT(KaIpcChannel::SendTime(kTimeout, list), kTimeout + milliseconds(500));
    EXPECT_LE(KaIpcChannel::SendTime(kTimeout, list), kTimeout + milliseconds(2000));
}

// A peer that keeps sending cannot hold the thread that dispatches: it gets the thread back after a slice, and
// what is left keeps the ready set readable, so the next turn of the event loop goes on with it.
TEST(KaIpcChannel, DispatchingHandsTheThreadBackWhileMessagesAreLeft)
{
    constexpr int kMessages = 400;
    SocketPair pair;
    KaIpcReadySet readySet;
    int handled = 0;
    KaIpcChannel channel(readySet, [&](std::uint32_t, std::span<const unsigned char>) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++handled;
        return true;
    });
    channel.Attach(KaUniqueFd(::dup(pair.near.Get())), 0);
    pair.near.Reset();
    Bytes flood;
    for (int i = 1; i <= kMessages; ++i) {
        const Bytes message = Message(static_cast<std::uint32_t>(i), 31);
        flood.insert(flood.end(), message.begin(), message.end());
    }
    pair.Write(flood);
    // The peer takes the acknowledgements, so that none waits for room.
    std::thread drain([&] {
        unsigned char buffer[4096];
        while (::read(pair.far.Get(), buffer, sizeof buffer) > 0) {
        }
    });

    EXPECT_TRUE(channel.DispatchReady());
    EXPECT_GT(handled, 0);
    EXPECT_LT(handled, kMessages);
    int turns = 1;
    for (pollfd ready{readySet.Descriptor(), POLLIN, 0}; handled < kMessages && ::poll(&ready, 1, 0) == 1; ++turns)
        channel.DispatchReady();

    EXPECT_EQ(handled, kMessages);
    EXPECT_GT(turns, 1);
    channel.Close();
    drain.join();
}

} // namespace
