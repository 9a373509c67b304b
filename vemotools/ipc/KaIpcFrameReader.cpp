/*
 * Assembles a frame from however many bytes a non-blocking socket yields, across as many calls as
 * it takes. The byte counters and the partial frame are members, so Read returns Pending at any
 * point and resumes there next time. The header is completed and judged first; its size then tells
 * how many payload bytes to keep or discard.
 */
#include "vemotools/ipc/KaIpcFrameReader.h"

#include "core/logging/KaDebugOutput.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <utility>

KaIpcFrameReader::Status KaIpcFrameReader::ReadSome(int fd, unsigned char* target, std::size_t size, std::size_t& got)
{
    // Status::Frame means here only that some bytes came, and got is set in that case alone. A
    // signal that interrupts the call just repeats it.
    for (;;) {
        const ssize_t n = ::recv(fd, target, size, 0);
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return Status::Frame;
        }
        if (n == 0)
            return Status::Closed;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Status::Pending;
        dbgprintf("IPC: read failed, errno %d\n", errno);
        return Status::Broken;
    }
}

KaIpcFrameReader::Status KaIpcFrameReader::Read(int fd, KaIpcFrame& frame)
{
    // Skipped when an earlier call already completed the header. Only the missing bytes are
    // requested: after 12 of 20, the next read asks for at most 8, so no payload byte lands in the
    // header.
    while (m_headerBytes < m_header.size()) {
        std::size_t got = 0;
        const Status status = ReadSome(fd, m_header.data() + m_headerBytes, m_header.size() - m_headerBytes, got);
        if (status != Status::Frame)
            return status;
        m_headerBytes += got;
        if (m_headerBytes < m_header.size())
            continue;
        const KaIpcFrame::Check check = KaIpcFrame::Inspect(m_header.data());
        if (check == KaIpcFrame::Check::BadMagic) {
            dbgprintf("IPC: bytes that start no frame, connection given up\n");
            return Status::Broken;
        }
        // Reached once per frame, when the last header byte arrives. A frame that fails a check
        // other than the magic still has a usable size, so its payload can be passed over and the
        // next frame found.
        m_frame = KaIpcFrame::DecodeHeader(m_header.data());
        m_frame.skipped = check != KaIpcFrame::Check::Ok;
        if (m_frame.skipped)
            dbgprintf("IPC: frame of version %u, kind %u, %u bytes refused\n", unsigned{m_frame.version},
                      unsigned{m_frame.kind}, unsigned{m_frame.size});
        m_payloadBytes = 0;
    }

    std::array<unsigned char, 16384> scratch;
    while (m_payloadBytes < m_frame.size) {
        // The kept payload's size is the room made so far, not the bytes received. When both are
        // equal the room is full and must grow, or the read below would ask for zero bytes, and
        // recv would return 0 as if the peer had closed.
        if (!m_frame.skipped && m_payloadBytes == m_frame.payload.size())
            MakeRoom();
        const std::size_t left = m_frame.size - m_payloadBytes;
        unsigned char* target = m_frame.skipped ? scratch.data() : m_frame.payload.data() + m_payloadBytes;
        const std::size_t size =
            m_frame.skipped ? std::min(left, scratch.size()) : m_frame.payload.size() - m_payloadBytes;
        std::size_t got = 0;
        const Status status = ReadSome(fd, target, size, got);
        if (status != Status::Frame)
            return status;
        m_payloadBytes += got;
    }

    // A frame without payload gets here straight from its header. Otherwise the room was capped at
    // the announced size, so the payload handed out has exactly that length.
    frame = std::exchange(m_frame, KaIpcFrame{});
    Reset();
    return Status::Frame;
}

void KaIpcFrameReader::MakeRoom()
{
    // Doubling keeps the copies few; kPiece ahead of what came bounds what a header alone can claim.
    const std::size_t room = std::min<std::size_t>(
        m_frame.size, std::max(m_payloadBytes + kPiece, 2 * m_frame.payload.size()));
    // For an announced 200000 bytes the room goes 65536, 131072, 200000, each step taken only once
    // the one before is filled.
    m_frame.payload.reserve(room);
    m_frame.payload.resize(room);
}

void KaIpcFrameReader::Reset()
{
    m_headerBytes = 0;
    m_payloadBytes = 0;
    m_frame = KaIpcFrame{};
}
