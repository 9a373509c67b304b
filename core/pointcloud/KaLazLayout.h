#pragma once
// Where the compressed points of a LAZ file lie, as the tasks of its decoder, and what vouches for the points
// each task decodes. The file's structure decides, never its bounds: the chunk table where it fits the point
// data, the chunk size and the header's count where they fit the chunks, and each layered chunk's own header.
// Chunks of a fixed size whose table is missing or does not fit make one stretch, decoded from its start until
// the points or the bytes run out; layered chunks are then found one after the other from their own headers.
// Only bytes of the file's point data are planned, so that a damaged header or table cannot send the decoder
// beyond them; what was found damaged is noted.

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

    enum class Vouch {
        // The chunks' points are known (counts): kept where the decoder ends exactly where the bytes end.
        Table,
        // A layered chunk whose header fits its bytes: kept where all its points decode.
        Layers,
        // Decoded until the points or the bytes run out (a stretch of chunks of a fixed size): what decodes is
        // kept.
        Bytes,
        // One chunk coded point by point whose count is not known (at most points): kept with the count at which
        // it ends exactly where its bytes end.
        Seek,
    };

    struct Chunk {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
        // Points to decode: the chunk's own, or the most it may hold (not counted).
        std::uint64_t points = 0;
        // The chunk's count as the file's structure vouches for it; 0 when not known.
        std::uint64_t counted = 0;
        // Points of each chunk within a stretch; points for a single chunk; for a layered chunk the most to keep.
        std::uint32_t pointsPerChunk = 0;
        Vouch vouch = Vouch::Table;
        // Table: the points of each chunk in it.
        std::vector<std::uint32_t> counts;
        // The number of its first chunk in the file, from 0.
        std::size_t number = 0;
    };

    // Plans the chunks of a file of fileSize bytes whose header and LASzip record were read.
    void Plan(const KaLasHeader& header, const KaLazVlr& vlr, std::uint64_t fileSize, const ReadAt& read);

    const std::vector<Chunk>& Chunks() const { return m_chunks; }
    // Points of a chunk as the LASzip record gives them, or KaLazVlr::kVariableChunks.
    std::uint32_t ChunkSize() const { return m_vlr ? m_vlr->chunkSize : 0; }
    // The most points a chunk coded point by point of the given bytes can hold.
    static std::uint64_t MostPoints(std::uint64_t bytes);
    // The number of chunks the file holds as far as its structure tells (damaged ones included).
    std::size_t ChunkCount() const { return m_chunkCount; }
    // What was found damaged while planning (the first thing), empty when nothing.
    const std::string& Damage() const { return m_damage; }
    // The room to make: the points the planned chunks hold as their structure tells, where their bytes can hold
    // them; for chunks whose count is not known, a point for every few bytes; no more than the header's count.
    std::uint64_t Room() const;
    // The number of points the chunks hold, as the header's count and the chunk size tell for the file's last
    // chunk of a fixed size, is known.
    bool LastCounted() const { return m_lastCounted; }
    // Bytes of the point data.
    std::uint64_t DataBytes() const { return m_dataEnd > m_firstChunk ? m_dataEnd - m_firstChunk : 0; }

    // A run of consecutive table chunks, as one stretch decoded from its start and checked at its end.
    static Chunk Stretch(const std::vector<Chunk>& run);

private:
    // A layered chunk's header as found at its offset.
    struct Layered {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
        std::uint32_t points = 0;
    };

    // Reads the chunk table at tableAt; true when it fits the point data before it.
    bool ReadTable(std::uint64_t tableAt, std::uint64_t end);
    void FromTable();
    void Layers();
    void Stretch();
    // The header of a layered chunk at offset; false when the point data do not hold it, or its layers do not
    // fit in them.
    bool ReadLayered(std::uint64_t offset, Layered& chunk);
    // What vouches for the counts of layered chunks: their number n (0: not known), and whether the table's
    // counts and the chunks' own counts add up to the header's.
    struct Vouchers {
        std::size_t n = 0;
        bool tablePointsFit = false;
        bool ownPointsFit = false;
    };
    // Points of the layered chunk number i, or 0 when nothing vouches for a count.
    std::uint32_t LayeredPoints(const Layered& chunk, std::size_t i, std::uint32_t tablePoints,
                                const Vouchers& vouchers) const;
    void Note(const std::string& damage);
    void Add(const Chunk& chunk);
    // Adds a layered chunk with the count vouched for (0: none) and its own.
    void AddLayered(Chunk chunk, std::uint32_t vouched, std::uint32_t own);

    const KaLasHeader* m_header = nullptr;
    const KaLazVlr* m_vlr = nullptr;
    const ReadAt* m_read = nullptr;
    std::uint64_t m_firstChunk = 0;
    std::uint64_t m_dataEnd = 0;
    // Where the table's offset says the point data end, 0 when it says nothing usable.
    std::uint64_t m_claimedEnd = 0;
    std::uint64_t m_remaining = 0;
    KaLazChunkTable m_table;
    std::vector<Chunk> m_chunks;
    std::size_t m_chunkCount = 0;
    std::string m_damage;
    bool m_lastCounted = true;
};
