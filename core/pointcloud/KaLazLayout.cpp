#include "core/pointcloud/KaLazLayout.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>
#include <limits>

namespace laz_layout {
namespace {

// The point data start with the offset of the chunk table; -1 when the table's offset is in the file's last
// bytes instead.
constexpr std::size_t kTableOffsetSize = 8;
constexpr std::int64_t kTableOffsetAtEnd = -1;
// Bytes a coded table entry takes at most (two numbers of five coded bytes and some), and the table's header.
constexpr std::uint64_t kMaxEntryBytes = 16;
constexpr std::uint64_t kTableHeaderBytes = 8;
// The decoder takes a chunk's number of points as a 32-bit value.
constexpr std::uint64_t kMaxChunkPoints = 0xFFFFFFFEu;
// A chunk holds at most this many points per byte: no real data compress so far (layered, or coded point by
// point).
constexpr std::uint64_t kMaxPointsPerByte = 1024;
constexpr std::uint64_t kMaxCodedPointsPerByte = 64;
// Room is made ahead for a point every this many bytes of a chunk whose count is not known.
constexpr std::uint64_t kRoomBytesPerPoint = 4;
// Points decoded beyond a layered chunk's larger count where its counts differ.
constexpr std::uint64_t kProbePoints = 2;
// Compressed points take at most this many times the bytes of their records (with a record for each chunk's
// start): a chunk table further away than that is not where the point data end.
constexpr std::uint64_t kMaxExpansion = 2;
constexpr std::uint64_t kChunkOverhead = 256;
// A cut file keeps at least this part of its point data, one in so many, for its table offset to be taken as
// pointing beyond the cut.
constexpr std::uint64_t kMaxCut = 64;

std::string ChunkText(std::size_t index)
{
    return "chunk " + std::to_string(index + 1);
}

std::string OfChunks(std::size_t index, std::size_t count)
{
    return ChunkText(index) + (count > 0 ? " of " + std::to_string(count) : std::string());
}

} // namespace
} // namespace laz_layout

void KaLazLayout::Note(const std::string& damage)
{
    if (m_damage.empty())
        m_damage = damage;
}

void KaLazLayout::Add(const Chunk& chunk)
{
    m_chunks.push_back(chunk);
    m_remaining -= std::min(m_remaining, chunk.counted);
}

void KaLazLayout::Plan(const KaLasHeader& header, const KaLazVlr& vlr, std::uint64_t fileSize, const ReadAt& read)
{
    using namespace laz_layout;
    m_header = &header;
    m_vlr = &vlr;
    m_read = &read;
    m_chunks.clear();
    m_chunkCount = 0;
    m_damage.clear();
    m_lastCounted = true;
    m_table = KaLazChunkTable();
    m_remaining = header.pointCount;
    m_firstChunk = std::uint64_t{header.pointOffset} + kTableOffsetSize;
    m_dataEnd = m_firstChunk;
    if (m_remaining == 0)
        return;
    std::string buffer;
    const unsigned char* at = m_firstChunk <= fileSize ? read(header.pointOffset, kTableOffsetSize, buffer) : nullptr;
    if (!at) {
        Note("its point data are cut off");
        return;
    }
    std::int64_t tableAt = KaFromLittleEndian<std::int64_t>(at);
    std::uint64_t end = fileSize;
    // The file's last bytes are the table's offset where they point into the file before them; else they are
    // point data (the writer stopped before it wrote the table).
    if (tableAt == kTableOffsetAtEnd && fileSize >= m_firstChunk + kTableOffsetSize) {
        at = read(fileSize - kTableOffsetSize, kTableOffsetSize, buffer);
        tableAt = at ? KaFromLittleEndian<std::int64_t>(at) : kTableOffsetAtEnd;
        if (tableAt >= static_cast<std::int64_t>(m_firstChunk)
            && static_cast<std::uint64_t>(tableAt) < fileSize - kTableOffsetSize)
            end -= kTableOffsetSize;
        else
            tableAt = 0;
    }
    if (header.evlrStart > m_firstChunk)
        end = std::min(end, header.evlrStart);
    m_dataEnd = end;

    // The farthest the point data can reach: every point and every chunk's start a record, twice over, or the
    // file cut to a small part of it. A table offset beyond that is damaged, and so may be the point data offset
    // where it was read.
    const std::uint64_t records = m_remaining + m_remaining / std::min<std::uint64_t>(vlr.chunkSize, m_remaining) + 1;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / kMaxExpansion / kMaxCut;
    const std::uint64_t farthest =
        std::max(records > limit / (header.recordLength + kChunkOverhead) ? limit
                                                                          : records * (header.recordLength + kChunkOverhead),
                 std::min(fileSize, limit))
        * kMaxExpansion * kMaxCut;
    // An offset of 0 was never written (the writer did not finish); one beyond the file's end, one whose file
    // was cut.
    m_claimedEnd = 0;
    bool offsetDamaged = false;
    if (tableAt < 0 || (tableAt > 0 && static_cast<std::uint64_t>(tableAt) < m_firstChunk)
        || static_cast<std::uint64_t>(tableAt) > farthest) {
        offsetDamaged = true;
        Note("its chunk table offset is damaged");
    } else if (tableAt == 0 || static_cast<std::uint64_t>(tableAt) >= end) {
        Note("its chunk table is missing");
    } else {
        m_claimedEnd = static_cast<std::uint64_t>(tableAt);
        if (ReadTable(m_claimedEnd, end))
            m_dataEnd = m_claimedEnd;
    }

    // Without a table the chunks are decoded one after the other from the start of the point data, where the
    // point data follow the records; a damaged table offset may mean a damaged point data offset otherwise.
    if (vlr.layered)
        Layers();
    else if (!m_table.Entries().empty())
        FromTable();
    else if (!offsetDamaged || header.pointOffset == vlr.recordsEnd)
        Stretch();
}

bool KaLazLayout::ReadTable(std::uint64_t tableAt, std::uint64_t end)
{
    using namespace laz_layout;
    const std::uint64_t data = tableAt - m_firstChunk;
    const std::uint64_t minChunk =
        m_vlr->layered ? m_header->recordLength + 4 + 4 * m_vlr->layers : m_header->recordLength;
    const std::uint64_t maxChunks = data / minChunk;
    const std::uint64_t blockSize = std::min(end - tableAt, kTableHeaderBytes + kMaxEntryBytes * (maxChunks + 1));
    std::string buffer;
    const unsigned char* block = (*m_read)(tableAt, static_cast<std::size_t>(blockSize), buffer);
    std::string problem = block ? m_table.Read(block, static_cast<std::size_t>(blockSize),
                                               m_vlr->chunkSize == KaLazVlr::kVariableChunks, maxChunks)
                                : "its chunk table cannot be read";
    if (problem.empty()) {
        // The chunks fill the point data before the table exactly.
        std::uint64_t sum = 0;
        bool fits = !m_table.Entries().empty();
        for (const KaLazChunkTable::Entry& entry : m_table.Entries()) {
            fits = fits && entry.bytes >= minChunk;
            sum += entry.bytes;
        }
        if (!fits || sum != data)
            problem = "its chunk table does not fit its chunks";
    }
    if (problem.empty())
        return true;
    Note(problem);
    m_table = KaLazChunkTable();
    return false;
}

void KaLazLayout::FromTable()
{
    using namespace laz_layout;
    const std::vector<KaLazChunkTable::Entry>& entries = m_table.Entries();
    const bool variable = m_vlr->chunkSize == KaLazVlr::kVariableChunks;
    const std::uint64_t n = entries.size();
    const std::uint64_t size = m_vlr->chunkSize;
    m_chunkCount = entries.size();
    // Chunks of a fixed size: all but the last hold that many points, the last the rest of the header's count
    // where it is one. Otherwise the last chunk's count is found from its bytes, as is that of a chunk whose
    // count in the table is 0.
    m_lastCounted = variable || ((n - 1) * size < m_remaining && m_remaining <= n * size);
    if (!m_lastCounted)
        Note("its header's count and chunk size do not fit " + (n == 1 ? std::string("its one chunk")
                                                                          : "its " + std::to_string(n) + " chunks"));
    const std::uint64_t announced = m_remaining;
    std::uint64_t offset = m_firstChunk;
    for (std::size_t i = 0; i < entries.size(); offset += entries[i].bytes, ++i) {
        Chunk chunk;
        chunk.offset = offset;
        chunk.bytes = entries[i].bytes;
        chunk.number = i;
        std::uint64_t points = variable ? entries[i].points : i + 1 < n ? size : m_lastCounted ? announced - (n - 1) * size : 0;
        if (points > 0) {
            chunk.vouch = Vouch::Table;
            chunk.counted = std::min(points, kMaxChunkPoints);
        } else {
            points = variable ? MostPoints(chunk.bytes) : size;
            chunk.vouch = Vouch::Seek;
        }
        chunk.points = std::min(points, kMaxChunkPoints);
        if (chunk.vouch == Vouch::Table)
            chunk.counts = {static_cast<std::uint32_t>(chunk.points)};
        chunk.pointsPerChunk = static_cast<std::uint32_t>(chunk.points);
        Add(chunk);
    }
}

bool KaLazLayout::ReadLayered(std::uint64_t offset, Layered& chunk)
{
    const std::uint64_t head = m_header->recordLength + 4 + 4 * m_vlr->layers;
    chunk.offset = offset;
    chunk.bytes = 0;
    if (offset + head > m_dataEnd)
        return false;
    std::string buffer;
    const unsigned char* at = (*m_read)(offset, static_cast<std::size_t>(head), buffer);
    if (!at)
        return false;
    at += m_header->recordLength;
    chunk.points = KaFromLittleEndian<std::uint32_t>(at);
    chunk.bytes = head;
    for (std::size_t i = 0; i < m_vlr->layers; ++i)
        chunk.bytes += KaFromLittleEndian<std::uint32_t>(at + 4 + 4 * i);
    return offset + chunk.bytes <= m_dataEnd;
}

std::uint32_t KaLazLayout::LayeredPoints(const Layered& chunk, std::size_t i, std::uint32_t tablePoints,
                                         const Vouchers& vouchers) const
{
    using namespace laz_layout;
    const std::uint64_t size = m_vlr->chunkSize;
    const std::uint64_t announced = m_header->pointCount;
    const std::uint64_t n = vouchers.n;
    const bool plausible = chunk.points > 0 && chunk.points <= chunk.bytes * kMaxPointsPerByte;
    if (m_vlr->chunkSize != KaLazVlr::kVariableChunks) {
        // The chunk size and the header's count vouch for every chunk's points where they fit the chunks.
        // Otherwise one of them is damaged: the chunks' own counts where they add up to the header's count or
        // stay within the chunk size, else the chunk size.
        if (n > 0 && (n - 1) * size < announced && announced <= n * size)
            return static_cast<std::uint32_t>(i + 1 < n ? size : announced - (n - 1) * size);
        return plausible && (vouchers.ownPointsFit || chunk.points <= size) ? chunk.points
                                                                             : static_cast<std::uint32_t>(size);
    }
    // The table's count and the chunk's own: where they differ, the one whose sum is the header's count; a count
    // of its own alone no more than the header's count leaves.
    if (tablePoints > 0 && (tablePoints == chunk.points || vouchers.tablePointsFit))
        return tablePoints;
    return plausible && (vouchers.ownPointsFit || chunk.points <= m_remaining) ? chunk.points : 0;
}

void KaLazLayout::Layers()
{
    using namespace laz_layout;
    // The chunks one after the other, each from its own header.
    std::vector<Layered> walk;
    std::uint64_t offset = m_firstChunk;
    Layered next;
    bool broken = false;
    // Where the table's offset says the chunks end, they end where no chunk follows there (the table, damaged or
    // not); a damaged offset may point at a chunk.
    while (offset < m_dataEnd) {
        if (!ReadLayered(offset, next)) {
            broken = offset != m_claimedEnd;
            break;
        }
        walk.push_back(next);
        offset += next.bytes;
    }
    const std::vector<KaLazChunkTable::Entry>& entries = m_table.Entries();
    const bool variable = m_vlr->chunkSize == KaLazVlr::kVariableChunks;
    if (!broken || entries.empty()) {
        // The chunks' own headers lead from the first to the end of the point data: the table, if any, is not
        // needed (it may hold them in another order).
        m_chunkCount = walk.size() + (broken ? 1 : 0);
        bool tableAligned = entries.size() == walk.size();
        std::uint64_t tableSum = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            tableAligned = tableAligned && entries[i].bytes == walk[i].bytes;
            tableSum += entries[i].points;
        }
        std::uint64_t ownSum = 0;
        for (const Layered& chunk : walk)
            ownSum += chunk.points;
        Vouchers vouchers;
        vouchers.n = broken ? 0 : walk.size();
        vouchers.tablePointsFit = tableSum == m_header->pointCount;
        vouchers.ownPointsFit = !broken && ownSum == m_header->pointCount;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const std::uint32_t tablePoints =
                variable && tableAligned ? static_cast<std::uint32_t>(entries[i].points) : 0;
            Chunk chunk;
            chunk.offset = walk[i].offset;
            chunk.bytes = walk[i].bytes;
            chunk.number = i;
            AddLayered(chunk, LayeredPoints(walk[i], i, tablePoints, vouchers), walk[i].points);
        }
        if (broken && m_remaining > 0) {
            const bool cut = next.bytes == 0 || next.offset + next.bytes > m_dataEnd;
            Note(cut ? "the file ends in " + ChunkText(walk.size()) : ChunkText(walk.size()) + " is damaged");
        }
        return;
    }
    // A chunk whose header does not fit costs that chunk only: the table tells where the next begins.
    m_chunkCount = entries.size();
    std::vector<Layered> found(entries.size());
    std::vector<bool> fits(entries.size());
    std::uint64_t tableSum = 0;
    std::uint64_t ownSum = 0;
    bool allFit = true;
    offset = m_firstChunk;
    for (std::size_t i = 0; i < entries.size(); offset += entries[i].bytes, ++i) {
        fits[i] = ReadLayered(offset, found[i]) && found[i].bytes == entries[i].bytes;
        allFit = allFit && fits[i];
        tableSum += entries[i].points;
        ownSum += found[i].points;
    }
    Vouchers vouchers;
    vouchers.n = entries.size();
    vouchers.tablePointsFit = tableSum == m_header->pointCount;
    vouchers.ownPointsFit = allFit && ownSum == m_header->pointCount;
    offset = m_firstChunk;
    for (std::size_t i = 0; i < entries.size(); offset += entries[i].bytes, ++i) {
        if (!fits[i]) {
            Note(OfChunks(i, entries.size()) + " is damaged");
            continue;
        }
        Chunk chunk;
        chunk.offset = offset;
        chunk.bytes = entries[i].bytes;
        chunk.number = i;
        AddLayered(chunk, LayeredPoints(found[i], i, static_cast<std::uint32_t>(entries[i].points), vouchers),
                   found[i].points);
    }
}

void KaLazLayout::AddLayered(Chunk chunk, std::uint32_t vouched, std::uint32_t own)
{
    using namespace laz_layout;
    // Decoded until its layers' bytes end: the larger of the count vouched for and its own where its bytes can
    // hold that; the most they can hold where neither is.
    const std::uint64_t most = std::min(chunk.bytes * kMaxPointsPerByte, kMaxChunkPoints);
    chunk.counted = vouched;
    chunk.points = std::max<std::uint64_t>(vouched, own <= most ? own : 0);
    if (chunk.points == 0)
        chunk.points = most;
    chunk.pointsPerChunk = static_cast<std::uint32_t>(chunk.points);
    // Where the counts differ, a few points more are decoded, so that the decoding runs beyond the layers' bytes
    // even where the larger count is only one too many.
    if (own != vouched)
        chunk.points = std::min(chunk.points + kProbePoints, kMaxChunkPoints);
    chunk.vouch = Vouch::Layers;
    Add(chunk);
}

void KaLazLayout::Stretch()
{
    if (m_vlr->chunkSize == KaLazVlr::kVariableChunks) {
        // Only the table tells where chunks of varying size begin.
        m_damage += ", and its chunks vary in size";
        return;
    }
    Chunk chunk;
    chunk.offset = m_firstChunk;
    chunk.bytes = m_dataEnd - m_firstChunk;
    // The header's count, where the bytes hold it: what follows the last chunk is not known to be points.
    chunk.points = m_remaining;
    chunk.pointsPerChunk = m_vlr->chunkSize;
    chunk.vouch = Vouch::Bytes;
    m_chunkCount = 0;
    if (chunk.bytes > 0)
        Add(chunk);
}

std::uint64_t KaLazLayout::MostPoints(std::uint64_t bytes)
{
    return std::min(bytes * laz_layout::kMaxCodedPointsPerByte, laz_layout::kMaxChunkPoints);
}

KaLazLayout::Chunk KaLazLayout::Stretch(const std::vector<Chunk>& run)
{
    Chunk stretch;
    stretch.offset = run.front().offset;
    stretch.number = run.front().number;
    stretch.vouch = Vouch::Table;
    for (const Chunk& chunk : run) {
        stretch.bytes += chunk.bytes;
        stretch.points += chunk.points;
        stretch.counts.insert(stretch.counts.end(), chunk.counts.begin(), chunk.counts.end());
    }
    stretch.pointsPerChunk = run.front().pointsPerChunk;
    return stretch;
}

std::uint64_t KaLazLayout::Room() const
{
    // Chunks decoded until their bytes end may hold the rest of the header's count; where the table tells how
    // many chunks there are, no more than the chunk size each.
    using namespace laz_layout;
    std::uint64_t room = 0;
    for (const Chunk& chunk : m_chunks)
        room += chunk.counted > 0 ? std::min(chunk.counted, chunk.bytes * kMaxCodedPointsPerByte)
                                  : std::min(chunk.points, chunk.bytes / kRoomBytesPerPoint);
    // No more than the header's count: where it is short the array grows, where the counts are damaged no room
    // is made for them.
    return std::min(room, m_header ? m_header->pointCount : 0);
}
