/*
 * Carries messages and their acknowledgements over one non-blocking socket, on a single thread.
 * Send writes a frame and then runs HandleNext until its acknowledgement turns up; Handle passes
 * incoming messages to the receiver, which may call Send again, so sends nest on the stack. They
 * share m_waiting, m_answered and m_deadline, and whichever of them reads an acknowledgement files
 * it for the send it belongs to. Close raises m_generation, by which callers further up the stack
 * notice that their connection is gone, even if another has taken its place. Outside a send,
 * DispatchReady drives the same HandleNext.
 */
#include "vemotools/ipc/KaIpcChannel.h"

#include "core/logging/KaDebugOutput.h"
#include "vemotools/ipc/KaIpcReadySet.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace ka_ipc_channel {
namespace {

// Milliseconds until deadline, rounded up, 0 when it has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounded up, because WaitFor takes 0 as expired: 0.4 ms left gives 1. The cap of 1 << 30,
    // about 12 days, keeps the number within an int.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 1 << 30));
}

// Waits until fd is ready for events or the deadline passes; false on time-out or failure.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd request{fd, events, 0};
        const int n = ::poll(&request, 1, left);
        // An error or hang-up on the socket also counts as ready; the read or write that follows
        // finds out which it was. After an interruption the loop works out the remaining time
        // anew.
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

} // namespace
} // namespace ka_ipc_channel

std::chrono::milliseconds KaIpcChannel::SendTime(std::chrono::milliseconds timeout, std::size_t size)
{
    // Multiplied before dividing, so that payloads under 16 MiB count too: 8 MiB give 500 ms,
    // which makes 2500 ms with the default time-out.
    const auto allowance = static_cast<long long>(size) * 1000 / static_cast<long long>(kSlowBytesPerSecond);
    return timeout + std::chrono::milliseconds(allowance);
}

KaIpcChannel::KaIpcChannel(KaIpcReadySet& readySet, Receiver receiver)
    : m_readySet(readySet)
    , m_receiver(std::move(receiver))
{
}

KaIpcChannel::~KaIpcChannel() { Close(); }

void KaIpcChannel::Attach(KaUniqueFd socket, pid_t peer)
{
    Close();
    // Non-blocking mode is what makes deadlines work: on a blocking socket sendmsg could wait for
    // the peer without end. If it cannot be set, the channel stays unconnected, as the old
    // connection is closed by now.
    const int flags = ::fcntl(socket.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(socket.Get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        dbgprintf("IPC: connection not taken, errno %d\n", errno);
        return;
    }
    m_socket = std::move(socket);
    m_peer = peer;
    m_readySet.Add(m_socket.Get());
}

void KaIpcChannel::Close()
{
    // Raised even when no socket is open. m_waiting is left alone, because each send in progress
    // takes out its own entry when it returns.
    ++m_generation;
    m_reader.Reset();
    m_answered.clear();
    m_peer = 0;
    if (m_socket.IsOpen()) {
        // Taken out of the set while the descriptor is still open; once closed, its number may be
        // given to another file.
        m_readySet.Remove(m_socket.Get());
        m_socket.Reset();
    }
}

bool KaIpcChannel::DispatchReady()
{
    const std::uint64_t generation = m_generation;
    const Clock::time_point end = Clock::now() + kDispatchSlice;
    // A handler may close or replace the connection; frames of a new one are left to the next
    // call. The time is checked between frames only, so one slow handler can run past the slice.
    while (IsConnected() && generation == m_generation) {
        if (Clock::now() >= end)
            return true;
        switch (HandleNext()) {
        case Step::Handled:
            break;
        case Step::NothingYet:
            return true;
        case Step::Closed:
            return false;
        }
    }
    return IsConnected();
}

KaIpcChannel::Step KaIpcChannel::HandleNext()
{
    KaIpcFrame frame;
    switch (m_reader.Read(m_socket.Get(), frame)) {
    case KaIpcFrameReader::Status::Frame:
        // Handling may close the connection and still counts as Handled, so callers check
        // IsConnected and m_generation before the next step.
        Handle(frame);
        return Step::Handled;
    case KaIpcFrameReader::Status::Pending:
        return Step::NothingYet;
    case KaIpcFrameReader::Status::Closed:
    case KaIpcFrameReader::Status::Broken:
        break;
    }
    Close();
    return Step::Closed;
}

KaIpcSendResult KaIpcChannel::Send(std::uint32_t id, std::span<const unsigned char> payload)
{
    if (!IsConnected())
        return KaIpcSendResult::NoPeer;
    // Checked before a byte is written, so the connection stays usable after this refusal.
    if (payload.size() > KaIpcFrame::kMaxPayload) {
        dbgprintf("IPC: message %u of %zu bytes is too large to send\n", unsigned{id}, payload.size());
        return KaIpcSendResult::Refused;
    }
    KaIpcFrame frame;
    frame.kind = KaIpcFrame::Message;
    frame.sequence = NextSequence();
    frame.id = id;
    frame.size = static_cast<std::uint32_t>(payload.size());
    const std::uint64_t generation = m_generation;
    // Fixed now: neither what the peer sends meanwhile nor the sends this side makes while handling it move it,
    // and a send inside another ends by the outer one's deadline.
    Clock::time_point deadline = Clock::now() + SendTime(m_timeout, payload.size());
    // m_deadline means something only while a send is waiting. With 300 ms left to the outer send,
    // an inner one gets 300 ms, not the full 2000.
    if (!m_waiting.empty())
        deadline = std::min(deadline, m_deadline);
    switch (Write(frame, payload, deadline)) {
    case WriteResult::Written:
        break;
    // Part of the frame may be in the stream already, and anything written after it would be read
    // as its rest, so the connection cannot be kept.
    case WriteResult::TimedOut:
        dbgprintf("IPC: the peer did not take message %u in time and is dropped\n", unsigned{id});
        Close();
        return KaIpcSendResult::TimedOut;
    case WriteResult::Failed:
        Close();
        return KaIpcSendResult::PeerLost;
    }

    const std::uint32_t sequence = frame.sequence;
    // Early enough after writing, since Write reads nothing and the acknowledgement can be taken
    // in only by the loop below.
    m_waiting.push_back(sequence);
    // Cleans up on every way out, exceptions included. It must be built before m_deadline is set,
    // because it keeps the outer send's value to put back.
    struct Done {
        KaIpcChannel& channel;
        std::uint32_t sequence;
        Clock::time_point outerDeadline;
        ~Done()
        {
            std::erase(channel.m_waiting, sequence);
            channel.m_answered.erase(sequence);
            channel.m_deadline = outerDeadline;
        }
    } done{*this, sequence, m_deadline};
    m_deadline = deadline;

    for (;;) {
        // Looked up before reading more, because a nested send may have taken this answer in: if
        // send 5 handles a message whose handler sends 6, the loop of 6 can read the
        // acknowledgement of 5.
        if (const auto answer = m_answered.find(sequence); answer != m_answered.end())
            return answer->second ? KaIpcSendResult::Delivered : KaIpcSendResult::Refused;
        if (!IsConnected() || generation != m_generation)
            return KaIpcSendResult::PeerLost;
        // Past the deadline no further frame is read, even if one is there, so a peer that keeps
        // sending cannot prolong the wait.
        const bool late = Clock::now() >= deadline;
        const Step step = late ? Step::NothingYet : HandleNext();
        if (step == Step::Closed)
            return KaIpcSendResult::PeerLost;
        if (step == Step::NothingYet && (late || !ka_ipc_channel::WaitFor(m_socket.Get(), POLLIN, deadline))) {
            dbgprintf("IPC: no acknowledgement of message %u in time: the peer is dropped\n", unsigned{id});
            Close();
            return KaIpcSendResult::TimedOut;
        }
    }
}

void KaIpcChannel::Handle(KaIpcFrame& frame)
{
    if (frame.kind == KaIpcFrame::Acknowledge) {
        if (frame.skipped)
            return;
        // Only awaited answers are stored, as each send erases just its own entry and others would
        // stay until Close.
        if (std::find(m_waiting.begin(), m_waiting.end(), frame.sequence) != m_waiting.end())
            m_answered[frame.sequence] = frame.AcknowledgesHandled();
        else
            dbgprintf("IPC: late acknowledgement of message %u ignored\n", unsigned{frame.id});
        return;
    }

    if (PeerHasGone()) {
        dbgprintf("IPC: message %u of a peer that has gone is not handled\n", unsigned{frame.id});
        Close();
        return;
    }
    const std::uint64_t generation = m_generation;
    bool handled = false;
    if (!frame.skipped) {
        try {
            // A missing receiver, a false result or a standard exception all become a refusal,
            // which is acknowledged like a success.
            handled = m_receiver && m_receiver(frame.id, frame.payload);
        } catch (const std::exception& error) {
            dbgprintf("IPC: message %u failed: %s\n", unsigned{frame.id}, error.what());
        }
    }
    if (!handled)
        dbgprintf("IPC: message %u of %u bytes refused\n", unsigned{frame.id}, unsigned{frame.size});
    // The receiver may have closed or replaced the connection, and a new peer must not get an
    // acknowledgement for a message it never sent.
    if (!IsConnected() || generation != m_generation)
        return;
    const KaIpcFrame ack = KaIpcFrame::MakeAcknowledge(frame, handled);
    const Clock::time_point deadline = m_waiting.empty() ? Clock::now() + m_timeout : m_deadline;
    if (Write(ack, ack.payload, deadline) != WriteResult::Written)
        Close();
}

bool KaIpcChannel::PeerHasGone() const
{
    pollfd state{m_socket.Get(), POLLRDHUP, 0};
    // A time-out of 0 only looks and never waits. POLLHUP is reported without being asked for.
    return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP)) != 0;
}

KaIpcChannel::WriteResult KaIpcChannel::Write(const KaIpcFrame& frame, std::span<const unsigned char> payload,
                                              Clock::time_point deadline)
{
    const auto header = frame.EncodeHeader();
    iovec parts[2] = {
        {const_cast<unsigned char*>(header.data()), header.size()},
        {const_cast<unsigned char*>(payload.data()), payload.size()},
    };
    iovec* part = parts;
    std::size_t count = payload.empty() ? 1 : 2;
    while (count > 0) {
        msghdr message{};
        message.msg_iov = part;
        message.msg_iovlen = count;
        // With MSG_NOSIGNAL a closed peer gives an error here instead of a SIGPIPE, which would
        // end the process by default.
        const ssize_t n = ::sendmsg(m_socket.Get(), &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                dbgprintf("IPC: write failed, errno %d\n", errno);
                return WriteResult::Failed;
            }
            if (!ka_ipc_channel::WaitFor(m_socket.Get(), POLLOUT, deadline)) {
                dbgprintf("IPC: the peer has not taken the frame in time\n");
                return WriteResult::TimedOut;
            }
            continue;
        }
        auto written = static_cast<std::size_t>(n);
        // sendmsg may take only part. With parts of 4 and 10 bytes and 6 written, the first is
        // dropped and the second goes on at offset 2 with 8 bytes left.
        while (count > 0 && written >= part->iov_len) {
            written -= part->iov_len;
            ++part;
            --count;
        }
        if (count > 0) {
            part->iov_base = static_cast<unsigned char*>(part->iov_base) + written;
            part->iov_len -= written;
        }
    }
    return WriteResult::Written;
}

std::uint32_t KaIpcChannel::NextSequence()
{
    // Skips 0 when the counter wraps: 4294967295 is followed by 1.
    if (++m_lastSequence == 0)
        ++m_lastSequence;
    return m_lastSequence;
}
