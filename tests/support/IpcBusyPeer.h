#pragma once
// The raw end of a connection for programs that play a hostile peer of an IPC endpoint: it writes frames whole
// while it reads and keeps what the endpoint sends, so the endpoint never waits for room, and it tells when the
// endpoint closed the connection. Non-blocking; one thread uses it.

#include "vemotools/ipc/KaIpcFrame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

class IpcBusyPeer {
public:
    using Bytes = std::vector<unsigned char>;

    explicit IpcBusyPeer(int fd) : m_fd(fd) { ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK); }

    // Takes what has arrived; false once the endpoint closed its end.
    bool Drain()
    {
        unsigned char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_received.insert(m_received.end(), buffer, buffer + n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN)
                return !(m_closed = true);
            return true;
        }
    }
    // Writes bytes whole, taking what arrives meanwhile; false once the endpoint closed its end.
    bool Write(const Bytes& bytes)
    {
        std::size_t written = 0;
        while (written < bytes.size()) {
            if (!Drain())
                return false;
            const ssize_t n = ::send(m_fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            } else if (errno == EAGAIN || errno == EINTR) {
                pollfd ready{m_fd, POLLIN | POLLOUT, 0};
                ::poll(&ready, 1, 10);
            } else {
                return !(m_closed = true);
            }
        }
        return true;
    }
    // The next whole frame the endpoint sent, waiting for it; false once the endpoint closed its end.
    bool Next(KaIpcFrame& frame)
    {
        while (!Whole()) {
            if (!Drain())
                return false;
            if (Whole())
                break;
            pollfd ready{m_fd, POLLIN, 0};
            ::poll(&ready, 1, 10);
        }
        frame = KaIpcFrame::DecodeHeader(m_received.data());
        const auto end = m_received.begin() + static_cast<std::ptrdiff_t>(KaIpcFrame::kHeaderSize + frame.size);
        frame.payload.assign(m_received.begin() + KaIpcFrame::kHeaderSize, end);
        m_received.erase(m_received.begin(), end);
        return true;
    }
    // The next message, past the acknowledgements before it.
    bool NextMessage(KaIpcFrame& frame)
    {
        while (Next(frame)) {
            if (frame.kind == KaIpcFrame::Message)
                return true;
        }
        return false;
    }
    bool Closed() const { return m_closed; }

    static Bytes Frame(std::uint16_t kind, std::uint32_t sequence, std::uint32_t id, const Bytes& payload = {})
    {
        KaIpcFrame frame;
        frame.kind = kind;
        frame.sequence = sequence;
        frame.id = id;
        frame.size = static_cast<std::uint32_t>(payload.size());
        const auto header = frame.EncodeHeader();
        Bytes bytes(header.begin(), header.end());
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    }
    static Bytes Message(std::uint32_t sequence, std::uint32_t id) { return Frame(KaIpcFrame::Message, sequence, id); }
    static Bytes Ack(const KaIpcFrame& message)
    {
        return Frame(KaIpcFrame::Acknowledge, message.sequence, message.id, {1, 0, 0, 0});
    }

private:
    bool Whole() const
    {
        return m_received.size() >= KaIpcFrame::kHeaderSize
               && m_received.size() >= KaIpcFrame::kHeaderSize + KaIpcFrame::DecodeHeader(m_received.data()).size;
    }

    int m_fd;
    Bytes m_received;
    bool m_closed = false;
};

} // namespace testsupport
