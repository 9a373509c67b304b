#pragma once
// Frames as raw bytes, and a raw end of a connection, for tests that play a peer byte by byte.

#include "tests/support/WaitUntil.h"
#include "vemotools/ipc/KaIpcFrame.h"
#include "vemotools/ipc/KaIpcFrameReader.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace ipctest {

using Bytes = std::vector<unsigned char>;

// A frame whose header announces `announced` payload bytes, followed by payload.
inline Bytes FrameBytes(std::uint16_t kind, std::uint32_t sequence, std::uint32_t id, const Bytes& payload,
                        std::uint32_t announced)
{
    KaIpcFrame frame;
    frame.kind = kind;
    frame.sequence = sequence;
    frame.id = id;
    frame.size = announced;
    const auto header = frame.EncodeHeader();
    Bytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline Bytes Message(std::uint32_t sequence, std::uint32_t id, const Bytes& payload = {})
{
    return FrameBytes(KaIpcFrame::Message, sequence, id, payload, static_cast<std::uint32_t>(payload.size()));
}

inline Bytes Ack(std::uint32_t sequence, std::uint32_t id)
{
    return FrameBytes(KaIpcFrame::Acknowledge, sequence, id, {1, 0, 0, 0}, 4);
}

// Writes all bytes, waiting for room as long as it takes.
inline void WriteAll(int fd, const Bytes& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else {
            ASSERT_TRUE(n < 0 && (errno == EAGAIN || errno == EINTR)) << "write failed, errno " << errno;
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, testsupport::kPatienceMs);
        }
    }
}

// Reads one frame; status tells how the reading ended (Frame, Closed or Broken; Pending after the patience in
// silence).
inline KaIpcFrameReader::Status ReadFrame(int fd, KaIpcFrame& frame)
{
    KaIpcFrameReader reader;
    KaIpcFrameReader::Status status;
    while ((status = reader.Read(fd, frame)) == KaIpcFrameReader::Status::Pending) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, testsupport::kPatienceMs) == 0)
            break;
    }
    return status;
}

// Reads one frame; the test fails when none comes.
inline KaIpcFrame ReadFrame(int fd)
{
    KaIpcFrame frame;
    EXPECT_EQ(ReadFrame(fd, frame), KaIpcFrameReader::Status::Frame);
    return frame;
}

} // namespace ipctest
