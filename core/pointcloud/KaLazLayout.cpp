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
// A layered chunk that claims more points than this per byte is damaged: no real data compress so far, and
// decoding made-up points from its layers would take long.
constexpr std::uint64_t kMaxPointsPerByte = 1024;

std::string ChunkText(std::size_t index)
{
    return "chunk " + std::to_string(index + 1);
}

} // namespace
} // namespace laz_layout

void KaLazLayout::Note(const std::string& damage)
{
    if (m_damage.empty())
        m_damage = damage;
}

void KaLazLayout::Add(std::uint64_t offset, std::uint64_t bytes, std::uint64_t points, bool exact)
{
    Chunk chunk;
    chunk.offset = offset;
    chunk.bytes = bytes;
    chunk.points = std::min({points, m_remaining, laz_layout::kMaxChunkPoints});
    chunk.pointsPerChunk = static_cast<std::uint32_t>(chunk.points);
    chunk.exact = exact;
    // A chunk decoded until its bytes end holds an unknown share of the points still announced.
    if (exact)
        m_remaining -= chunk.points;
    m_chunks.push_back(chunk);
}

void KaLazLayout::Plan(const KaLasHeader& header, const KaLazVlr& vlr, std::uint64_t fileSize, const ReadAt& read)
{
    using namespace laz_layout;
    m_header = &header;
    m_vlr = &vlr;
    m_read = &read;
    m_chunks.clear();
    m_damage.clear();
    m_table = KaLazChunkTable();
    m_tableUsed = false;
    m_remaining = header.pointCount;
    if (m_remaining == 0)
        return;
    m_firstChunk = std::uint64_t{header.pointOffset} + kTableOffsetSize;
    std::string buffer;
    const unsigned char* at = m_firstChunk <= fileSize ? read(header.pointOffset, kTableOffsetSize, buffer) : nullptr;
    if (!at) {
        Note("its point data are cut off");
        return;
    }
    std::int64_t tableAt = KaFromLittleEndian<std::int64_t>(at);
    std::uint64_t end = fileSize;
    if (tableAt == kTableOffsetAtEnd && fileSize >= m_firstChunk + kTableOffsetSize) {
        at = read(fileSize - kTableOffsetSize, kTableOffsetSize, buffer);
        tableAt = at ? KaFromLittleEndian<std::int64_t>(at) : kTableOffsetAtEnd;
        end -= kTableOffsetSize;
    }
    if (header.evlrStart > m_firstChunk)
        end = std::min(end, header.evlrStart);
    m_dataEnd = end;

    if (tableAt < 0 || static_cast<std::uint64_t>(tableAt) < m_firstChunk || static_cast<std::uint64_t>(tableAt) >= end)
        Note("its chunk table is missing");
    else if (ReadTable(static_cast<std::uint64_t>(tableAt), end))
        m_dataEnd = static_cast<std::uint64_t>(tableAt);

    m_tableUsed = !m_table.Entries().empty();
    if (m_tableUsed)
        FromTable();
    else if (vlr.layered)
        Walk();
    else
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
            fits = fits && entry.bytes >= minChunk
                   && (m_vlr->chunkSize != KaLazVlr::kVariableChunks || entry.points > 0);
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

bool KaLazLayout::LayeredChunk(std::uint64_t offset, std::uint64_t& points, std::uint64_t& bytes)
{
    const std::uint64_t head = m_header->recordLength + 4 + 4 * m_vlr->layers;
    if (offset + head > m_dataEnd)
        return false;
    std::string buffer;
    const unsigned char* at = (*m_read)(offset, static_cast<std::size_t>(head), buffer);
    if (!at)
        return false;
    at += m_header->recordLength;
    points = KaFromLittleEndian<std::uint32_t>(at);
    bytes = head;
    for (std::size_t i = 0; i < m_vlr->layers; ++i)
        bytes += KaFromLittleEndian<std::uint32_t>(at + 4 + 4 * i);
    return true;
}

void KaLazLayout::FromTable()
{
    using namespace laz_layout;
    const std::vector<KaLazChunkTable::Entry>& entries = m_table.Entries();
    const bool variable = m_vlr->chunkSize == KaLazVlr::kVariableChunks;
    // Chunks of a fixed size: all but the last hold that many points, the last the rest of the header's count.
    // Where the count, the chunk size and the table do not fit together, each chunk is decoded until its
    // bytes end.
    const std::uint64_t n = entries.size();
    const bool fitting = variable || m_vlr->layered
                         || ((n - 1) * std::uint64_t{m_vlr->chunkSize} < m_remaining
                             && m_remaining <= n * std::uint64_t{m_vlr->chunkSize});
    if (!fitting)
        Note("its header's count and chunk size do not fit " + (n == 1 ? std::string("its one chunk")
                                                                          : "its " + std::to_string(n) + " chunks"));
    std::uint64_t offset = m_firstChunk;
    for (std::size_t i = 0; i < entries.size() && m_remaining > 0; offset += entries[i].bytes, ++i) {
        if (m_vlr->layered) {
            std::uint64_t points = 0;
            std::uint64_t bytes = 0;
            if (!LayeredChunk(offset, points, bytes) || bytes != entries[i].bytes || points == 0
                || points > bytes * kMaxPointsPerByte || (variable && points != entries[i].points)) {
                Note(ChunkText(i) + " of " + std::to_string(entries.size()) + " is damaged");
                continue;
            }
            Add(offset, entries[i].bytes, points, true);
        } else if (variable) {
            Add(offset, entries[i].bytes, entries[i].points, true);
        } else if (fitting) {
            Add(offset, entries[i].bytes, m_vlr->chunkSize, true);
        } else {
            Add(offset, entries[i].bytes, m_remaining, false);
        }
    }
}

void KaLazLayout::Walk()
{
    std::uint64_t offset = m_firstChunk;
    for (std::size_t i = 0; m_remaining > 0 && offset < m_dataEnd; ++i) {
        std::uint64_t points = 0;
        std::uint64_t bytes = 0;
        if (!LayeredChunk(offset, points, bytes) || offset + bytes > m_dataEnd) {
            Note("the file ends in " + laz_layout::ChunkText(i));
            return;
        }
        if (points == 0 || points > bytes * laz_layout::kMaxPointsPerByte) {
            Note(laz_layout::ChunkText(i) + " is damaged");
            return;
        }
        Add(offset, bytes, points, true);
        offset += bytes;
    }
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
    chunk.points = m_remaining;
    chunk.pointsPerChunk = m_vlr->chunkSize;
    chunk.exact = false;
    m_remaining = 0;
    if (chunk.bytes > 0)
        m_chunks.push_back(chunk);
}

std::uint64_t KaLazLayout::Room() const
{
    std::uint64_t room = 0;
    for (const Chunk& chunk : m_chunks)
        room += chunk.exact ? chunk.points : 0;
    return room;
}
