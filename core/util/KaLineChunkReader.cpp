#include "core/util/KaLineChunkReader.h"

#include <algorithm>
#include <cstring>

KaLineChunkReader::KaLineChunkReader(std::FILE* file, std::size_t pieceSize)
    : m_file(file), m_buffer(std::max<std::size_t>(pieceSize, 2) + 1)
{
}

char* KaLineChunkReader::Next()
{
    for (;;) {
        char* start = m_buffer.data() + m_begin;
        if (auto* feed = static_cast<char*>(std::memchr(start, '\n', m_end - m_begin))) {
            *feed = '\0';
            m_length = static_cast<std::size_t>(feed - start);
            m_begin = static_cast<std::size_t>(feed + 1 - m_buffer.data());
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
        // The start of a line moves to the front; a line longer than the buffer doubles it.
        const std::size_t kept = m_end - m_begin;
        std::memmove(m_buffer.data(), start, kept);
        m_begin = 0;
        m_end = kept;
        if (m_end + 1 == m_buffer.size())
            m_buffer.resize(2 * m_buffer.size());
        const std::size_t wanted = m_buffer.size() - 1 - m_end;
        const std::size_t read = m_file ? std::fread(m_buffer.data() + m_end, 1, wanted, m_file) : 0;
        m_end += read;
        if (read < wanted) {
            m_ended = true;
            m_failed = !m_file || std::ferror(m_file) != 0;
        }
    }
}
