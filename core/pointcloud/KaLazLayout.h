#pragma once
// Where the compressed points of a LAZ file lie, as the tasks of its decoder. Each chunk is a task of its own
// where the chunk table, or for layered compression each chunk's own header, tells where the chunks begin. Chunks
// of a fixed size whose table is missing or damaged make one stretch, decoded from its start until the points or
// the bytes run out. Only bytes of the file's point data are planned, so that a damaged header or table cannot
// send the decoder beyond them; what was found damaged is noted.

#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaLazChunkTable.h"
#include "core/pointcloud/KaLazVlr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KaLazLayout {
public:
    // n bytes of the file from position at: from the file's view, or read into buffer; null when the file does
    // not hold them.
    using ReadAt = std::function<const unsigned char*(std::uint64_t at, std::size_t n, std::string& buffer)>;

    struct Chunk {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
        // Points to decode.
        std::uint64_t points = 0;
        // Points of each chunk within a stretch; points for a single chunk.
        std::uint32_t pointsPerChunk = 0;
        // points is the chunk's own number: bytes that end before them mean the chunk is damaged. Otherwise it
        // is the most the chunk or stretch may hold (the rest of the header's count), and its points end with its
        // bytes.
        bool exact = true;
    };

    // Plans the chunks of a file of fileSize bytes whose header and LASzip record were read.
    void Plan(const KaLasHeader& header, const KaLazVlr& vlr, std::uint64_t fileSize, const ReadAt& read);

    const std::vector<Chunk>& Chunks() const { return m_chunks; }
    // What was found damaged while planning (the first thing), empty when nothing.
    const std::string& Damage() const { return m_damage; }
    // The points of the chunks whose number is known: the room to make.
    std::uint64_t Room() const;
    // The chunk table told where the chunks lie (and so confirmed where the point data begin).
    bool TableUsed() const { return m_tableUsed; }

private:
    // Reads the chunk table at tableAt; true when it fits the point data before it.
    bool ReadTable(std::uint64_t tableAt, std::uint64_t end);
    void FromTable();
    void Walk();
    void Stretch();
    // A layered chunk's number of points and its bytes as its header gives them; false when the file does not
    // hold the header.
    bool LayeredChunk(std::uint64_t offset, std::uint64_t& points, std::uint64_t& bytes);
    void Note(const std::string& damage);
    void Add(std::uint64_t offset, std::uint64_t bytes, std::uint64_t points, bool exact);

    const KaLasHeader* m_header = nullptr;
    const KaLazVlr* m_vlr = nullptr;
    const ReadAt* m_read = nullptr;
    std::uint64_t m_firstChunk = 0;
    std::uint64_t m_dataEnd = 0;
    std::uint64_t m_remaining = 0;
    KaLazChunkTable m_table;
    bool m_tableUsed = false;
    std::vector<Chunk> m_chunks;
    std::string m_damage;
};
