#include "core/util/KaLineChunkReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kFirstPiece = 64 * 1024;

} // namespace

KaLineChunkReader::KaLineChunkReader(std::FILE* file, std::size_t pieceSize)
    : m_file(file)
    , m_pieceSize(std::max<std::size_t>(pieceSize, 2))
    , m_buffer(std::make_unique_for_overwrite<char[]>(std::min(m_pieceSize, kFirstPiece) + 1))
    , m_size(std::min(m_pieceSize, kFirstPiece) + 1)
{
}

char* KaLineChunkReader::Next()
{
    for (;;) {
        char* start = m_buffer.get() + m_begin;
        if (auto* feed = static_cast<char*>(std::memchr(start, '\n', m_end - m_begin))) {
            *feed = '\0';
            m_length = static_cast<std::size_t>(feed - start);
            m_begin = static_cast<std::size_t>(feed + 1 - m_buffer.get());
            return start;
        }
        if (m_ended) {
            if (m_failed || m_begin == m_end)
                return nullptr;
            m_buffer[m_end] = '\0';
            m_length = m_end - m_begin;
            m_begin = m_end;
            return start;
        }
        // The start of a line moves to the front; a line longer than the buffer doubles it, and a read that
        // filled it doubles it up to the piece size.
        const std::size_t kept = m_end - m_begin;
        std::memmove(m_buffer.get(), start, kept);
        m_begin = 0;
        m_end = kept;
        const bool lineFills = m_end + 1 == m_size;
        if (lineFills || (m_lastReadFilled && m_size - 1 < m_pieceSize)) {
            const std::size_t size = lineFills ? 2 * m_size : std::min(2 * (m_size - 1), m_pieceSize) + 1;
            auto larger = std::make_unique_for_overwrite<char[]>(size);
            std::memcpy(larger.get(), m_buffer.get(), m_end);
            m_buffer = std::move(larger);
            m_size = size;
        }
        const std::size_t wanted = m_size - 1 - m_end;
        const std::size_t read = m_file ? std::fread(m_buffer.get() + m_end, 1, wanted, m_file) : 0;
        m_lastReadFilled = read == wanted;
        m_end += read;
        if (read < wanted) {
            m_ended = true;
            m_failed = !m_file || std::ferror(m_file) != 0;
        }
    }
}
