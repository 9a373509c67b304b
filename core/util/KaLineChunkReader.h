#pragma once
// Whole lines of a file, read in large pieces instead of a call into the C library per line.

#include <cstddef>
#include <cstdio>
#include <vector>

class KaLineChunkReader {
public:
    // Reads file, which stays open and owned by the caller, pieceSize bytes (at least 2) at a time.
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
    std::vector<char> m_buffer;
    // The bytes not given yet, from m_begin to m_end; one byte beyond them is always free for a 0.
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_length = 0;
    bool m_ended = false;
    bool m_failed = false;
};
