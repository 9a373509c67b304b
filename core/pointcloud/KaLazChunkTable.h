#pragma once
// The chunk table at the end of a LAZ file's point data: the byte count of every chunk and, where the chunks
// vary in size, its number of points. Version 0 is known: two 32-bit words (version, number of chunks), then
// the counts, each coded against the previous chunk's (KaLazIntegerDecoder).

#include "core/KasoExport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KASO_API KaLazChunkTable {
public:
    struct Entry {
        std::uint64_t bytes = 0;
        // Points of the chunk; 0 when the table does not hold them (chunks of a fixed size).
        std::uint64_t points = 0;
    };

    // Reads the table from its block (up to the end of the file); withPoints when the chunks vary in size. A
    // table of more than maxChunks chunks, or whose coded counts need bytes beyond the block, is refused.
    // Returns what is wrong with the table, empty when nothing.
    std::string Read(const unsigned char* bytes, std::size_t size, bool withPoints, std::uint64_t maxChunks);
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
