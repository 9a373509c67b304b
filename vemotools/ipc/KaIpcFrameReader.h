#pragma once
// Takes frames off a non-blocking socket one at a time. It reads no byte past the frame it is assembling, so
// whatever follows stays in the socket and keeps it readable for the loop that watches it. A frame of another
// version, of an unknown kind or with a payload above the limit is read past and comes out marked skipped.
// The payload's memory grows with the bytes that arrive, not with the size its header announces.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcFrame.h"

#include <array>
#include <cstddef>

class VEMOTOOLS_API KaIpcFrameReader {
public:
    enum class Status {
        Frame,   // a whole frame was handed out
        Pending, // the socket holds no more bytes now; a partial frame is kept for the next call
        Closed,  // the peer closed the connection
        Broken,  // a read failed, or the bytes cannot start a frame: the connection is of no further use
    };

    // Reads on from fd; on Frame, frame receives it and the reader starts on the next one.
    Status Read(int fd, KaIpcFrame& frame);
    // Drops a partial frame (the connection changed).
    void Reset();
    // Bytes of memory held for the payload of the frame being assembled. Room is made as the payload
    // arrives, at most twice what came plus kPiece, whatever size the header announced.
    std::size_t HeldBytes() const { return m_frame.payload.capacity(); }

    static constexpr std::size_t kPiece = 64 * 1024;

private:
    // Reads up to size bytes into target; the status when none came.
    Status ReadSome(int fd, unsigned char* target, std::size_t size, std::size_t& got);
    // Grows the payload of the frame being assembled, which is full, towards its announced size.
    void MakeRoom();

    std::array<unsigned char, KaIpcFrame::kHeaderSize> m_header{};
    std::size_t m_headerBytes = 0;
    KaIpcFrame m_frame;
    std::size_t m_payloadBytes = 0; // read so far, kept or skipped; the kept payload's size is its room
};
