/*
 * Checks the two plain header words, then runs the coded counts through one arithmetic decoder.
 * Each count is predicted from the one before it of its kind, starting at 0, and points and bytes
 * have separate contexts. After a refusal m_entries is empty, so a caller does not see half a
 * table.
 */
#include "core/pointcloud/KaLazChunkTable.h"

#include "core/container/KaLittleEndian.h"
#include "core/pointcloud/KaLazArithmeticDecoder.h"
#include "core/pointcloud/KaLazIntegerDecoder.h"

namespace laz_chunk_table {
namespace {

constexpr std::uint32_t kVersion = 0;
constexpr std::size_t kHeaderSize = 8;
// Contexts of the coded counts.
constexpr unsigned kPointsContext = 0;
constexpr unsigned kBytesContext = 1;

} // namespace
} // namespace laz_chunk_table

std::string KaLazChunkTable::Read(const unsigned char* bytes, std::size_t size, bool withPoints,
                                  std::uint64_t maxChunks)
{
    using namespace laz_chunk_table;
    m_entries.clear();
    if (size < kHeaderSize)
        return "the chunk table is cut off";
    const std::uint32_t version = KaFromLittleEndian<std::uint32_t>(bytes);
    if (version != kVersion)
        return "the chunk table has the unknown version " + std::to_string(version);
    const std::uint32_t count = KaFromLittleEndian<std::uint32_t>(bytes + 4);
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
    if (count > maxChunks)
        return "the chunk table announces " + std::to_string(count) + " chunks, more than the point data can hold";
    m_entries.reserve(count);
    KaLazArithmeticDecoder decoder(bytes + kHeaderSize, bytes + size);
    KaLazIntegerDecoder counts(2);
    std::uint32_t points = 0;
    std::uint32_t chunkBytes = 0;
    for (std::uint32_t i = 0; i < count && !decoder.Overrun(); ++i) {
        Entry entry;
        if (withPoints) {
            // Points precede bytes within an entry, as KaLazChunkTableEncoder writes them.
            points = counts.Decode(decoder, points, kPointsContext);
            entry.points = points;
        }
        chunkBytes = counts.Decode(decoder, chunkBytes, kBytesContext);
        entry.bytes = chunkBytes;
        m_entries.push_back(entry);
    }
    // Counts decoded from the zeros beyond the end mean nothing, so no entry is kept.
    if (decoder.Overrun()) {
        m_entries.clear();
        return "the chunk table is cut off";
    }
    return {};
}
