/*
 * Runs the core library's record code against a block of memory through the members inherited from
 * CZipWrapper. Writing takes two passes over the same callback, the first to learn the size and
 * the second to store the bytes; reading works on a private copy and must end exactly at its end.
 */
#include "vemotools/ipc/KaIpcRecordBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

std::optional<std::vector<unsigned char>> KaIpcRecordBuffer::Write(const Writer& write)
{
    KaIpcRecordBuffer buffer;
    // Counting pass, then the writing pass into a buffer of the counted size, as a container item is written.
    buffer.m_counting = true;
    buffer.m_counted = 0;
    if (!write(&buffer))
        return std::nullopt;
    const std::uint32_t size = buffer.m_counted;
    // At least one byte is requested, because malloc may return null for zero, which would look
    // like a failed allocation.
    buffer.m_buffer.reset(static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size)));
    if (!buffer.m_buffer)
        return std::nullopt;
    buffer.m_length = size;
    buffer.m_position = 0;
    buffer.m_counting = false;
    // A second pass that stops short of the counted size would leave uninitialised bytes in the
    // result, so it fails the write.
    if (!write(&buffer) || buffer.m_position != size)
        return std::nullopt;
    return std::vector<unsigned char>(buffer.m_buffer.get(), buffer.m_buffer.get() + size);
}

bool KaIpcRecordBuffer::ReadWhole(std::span<const unsigned char> bytes, const Reader& read)
{
    // Lengths and positions are kept in 32 bits; a larger size would be cut down by the cast
    // below.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    KaIpcRecordBuffer buffer;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    buffer.m_buffer.reset(static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size)));
    if (!buffer.m_buffer)
        return false;
    std::copy(bytes.begin(), bytes.end(), buffer.m_buffer.get());
    buffer.m_length = size;
    buffer.m_position = 0;
    // The remainder is checked after the reader ran: a 10-byte record in a 12-byte payload leaves
    // 2 bytes and is rejected.
    return read(&buffer) && buffer.ReadBytesLeft() == 0;
}
