#pragma once
// Whole lines of a file, read in large pieces instead of a call into the C library per line.

#include <cstddef>
#include <cstdio>
#include <memory>

class KaLineChunkReader {
public:
    // Reads file, which stays open and owned by the caller, up to pieceSize bytes (at least 2) at a time: the
    // first pieces are smaller, and grow while reads fill them, so that a small file takes little memory.
    explicit KaLineChunkReader(std::FILE* file, std::size_t pieceSize = 1 << 20);

    // The next line without its line feed, 0-terminated; it may be changed and stays valid until the next
    // call. The last line needs no line feed. Null at the end of the file or when reading failed.
    char* Next();
    // The length of the line Next gave last, null characters in it included.
    std::size_t Length() const { return m_length; }
    // True when reading failed (the lines given before came whole from the file).
    bool Failed() const { return m_failed; }

private:
    std::FILE* m_file;
    std::size_t m_pieceSize;
    // Left unfilled: the bytes read are all that is looked at.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
    bool m_lastReadFilled = false;
    // The bytes not given yet, from m_begin to m_end; one byte beyond them is always free for a 0.
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_length = 0;
    bool m_ended = false;
    bool m_failed = false;
};
