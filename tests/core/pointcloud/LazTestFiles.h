#pragma once
// LAZ files for tests and benchmarks, made from a real LAZ file of one chunk: its chunk repeated, with a chunk
// table coded as LASzip codes it, and the LAS file that holds the same points. Header-only: the benchmark uses
// it too.

#include "core/pointcloud/KaLazChunkTableEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace laztest {

template <class T>
T Get(const std::string& bytes, std::size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <class T>
void Set(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A LAZ file of one chunk (its table at the end of the points) and what makes it up.
class LazSample {
public:
    explicit LazSample(const std::string& path) : m_file(ReadFile(path))
    {
        if (m_file.size() < 375 || m_file.compare(0, 4, "LASF") != 0)
            throw std::runtime_error("no LAZ sample: " + path);
        m_pointOffset = Get<std::uint32_t>(m_file, 96);
        const std::size_t tableAt = static_cast<std::size_t>(Get<std::int64_t>(m_file, m_pointOffset));
        m_chunk = m_file.substr(m_pointOffset + 8, tableAt - m_pointOffset - 8);
        m_minor = static_cast<unsigned char>(m_file[25]);
        m_points = m_minor >= 4 ? Get<std::uint64_t>(m_file, 247) : Get<std::uint32_t>(m_file, 107);
        std::size_t at = Get<std::uint16_t>(m_file, 94);
        for (std::uint32_t i = 0; i < Get<std::uint32_t>(m_file, 100); ++i) {
            if (m_file.compare(at + 2, 14, "laszip encoded") == 0)
                m_chunkSizeAt = at + 54 + 12;
            at += 54 + Get<std::uint16_t>(m_file, at + 20);
        }
    }

    const std::string& File() const { return m_file; }
    const std::string& Chunk() const { return m_chunk; }
    std::uint64_t Points() const { return m_points; }
    std::size_t PointOffset() const { return m_pointOffset; }
    std::size_t ChunkSizeAt() const { return m_chunkSizeAt; }
    // Where the point count lies in the header.
    std::size_t CountAt() const { return m_minor >= 4 ? 247 : 107; }
    // Where the chunk table lies in the sample.
    std::size_t TableAt() const { return m_pointOffset + 8 + m_chunk.size(); }

    // The sample's chunk copies times, in chunks of its points (or of varying size), with the chunk table that
    // names them; what followed the sample's table (extended records) is left out. With a step, copy k is
    // moved by k steps in x (its first point is stored as it is, the others are coded against it), so that
    // every chunk holds other points; the bounds in x grow with them.
    std::string Repeated(std::size_t copies, bool variable, std::int32_t step = 0) const
    {
        std::vector<std::string> chunks;
        for (std::size_t i = 0; i < copies; ++i)
            chunks.push_back(Shifted(static_cast<std::int32_t>(i) * step));
        std::string file = Assemble(chunks, variable);
        Set<double>(file, kMaxXAt, Get<double>(file, kMaxXAt) + Get<double>(file, kScaleXAt) * step * (copies - 1.0));
        return file;
    }

    // The sample's chunk with its points moved by step in x.
    std::string Shifted(std::int32_t step) const
    {
        std::string chunk = m_chunk;
        Set<std::int32_t>(chunk, 0, Get<std::int32_t>(chunk, 0) + step);
        return chunk;
    }

    // A layered sample's chunk with its last layer longer by pad bytes that no point needs: another size for
    // the same points. The layers' byte counts follow the raw first point and the chunk's number of points.
    std::string Padded(std::size_t pad) const
    {
        std::string chunk = m_chunk + std::string(pad, '\0');
        const std::size_t last = RecordLength() + 4 + 4 * (kLayers - 1);
        Set<std::uint32_t>(chunk, last, Get<std::uint32_t>(chunk, last) + static_cast<std::uint32_t>(pad));
        return chunk;
    }

    // A file of the chunks, each of the sample's points (or, variable, of points[i]), with a chunk table that
    // gives tableBytes as their byte counts (their real ones when empty).
    std::string Assemble(const std::vector<std::string>& chunks, bool variable,
                         std::vector<std::uint32_t> tableBytes = {}, std::vector<std::uint32_t> points = {}) const
    {
        if (points.empty())
            points.assign(chunks.size(), static_cast<std::uint32_t>(m_points));
        std::uint64_t total = 0;
        for (const std::uint32_t n : points)
            total += n;
        std::string file = m_file.substr(0, m_pointOffset + 8);
        if (m_minor >= 4) {
            Set<std::uint64_t>(file, 247, total);
            Set<std::uint64_t>(file, 235, 0);
            Set<std::uint32_t>(file, 243, 0);
        } else {
            Set<std::uint32_t>(file, 107, static_cast<std::uint32_t>(total));
        }
        Set<std::uint32_t>(file, m_chunkSizeAt, variable ? 0xFFFFFFFFu : static_cast<std::uint32_t>(m_points));
        std::size_t bytes = 0;
        for (const std::string& chunk : chunks)
            bytes += chunk.size();
        Set<std::int64_t>(file, m_pointOffset, static_cast<std::int64_t>(file.size() + bytes));
        file.reserve(file.size() + bytes + 16 * chunks.size() + 64);
        for (const std::string& chunk : chunks) {
            file += chunk;
            if (tableBytes.size() < chunks.size())
                tableBytes.push_back(static_cast<std::uint32_t>(chunk.size()));
        }
        return file + KaLazChunkTableEncoder::Table(tableBytes, variable ? points : std::vector<std::uint32_t>());
    }

    std::size_t RecordLength() const { return Get<std::uint16_t>(m_file, 105); }

private:
    static constexpr std::size_t kScaleXAt = 131;
    // Layers of a chunk of point format 6 without extra bytes.
    static constexpr std::size_t kLayers = 9;
    static constexpr std::size_t kMaxXAt = 179;

    std::string m_file;
    std::string m_chunk;
    std::uint64_t m_points = 0;
    std::size_t m_pointOffset = 0;
    std::size_t m_chunkSizeAt = 0;
    unsigned m_minor = 0;
};

// A LAS file's point records copies times, its counts set to match, copy k moved by k steps in x and the
// bounds with it; what followed the records is left out.
inline std::string RepeatedLas(const std::string& las, std::size_t copies, std::int32_t step = 0)
{
    const std::uint32_t pointOffset = Get<std::uint32_t>(las, 96);
    const std::uint16_t recordLength = Get<std::uint16_t>(las, 105);
    const unsigned minor = static_cast<unsigned char>(las[25]);
    const std::uint64_t points = minor >= 4 ? Get<std::uint64_t>(las, 247) : Get<std::uint32_t>(las, 107);
    std::string file = las.substr(0, pointOffset);
    if (minor >= 4) {
        Set<std::uint64_t>(file, 247, points * copies);
        Set<std::uint64_t>(file, 235, 0);
        Set<std::uint32_t>(file, 243, 0);
    } else {
        Set<std::uint32_t>(file, 107, static_cast<std::uint32_t>(points * copies));
    }
    Set<double>(file, 179, Get<double>(file, 179) + Get<double>(file, 131) * step * (copies - 1.0));
    const std::string records = las.substr(pointOffset, static_cast<std::size_t>(points) * recordLength);
    file.reserve(file.size() + records.size() * copies);
    for (std::size_t i = 0; i < copies; ++i) {
        const std::size_t at = file.size();
        file += records;
        for (std::size_t p = 0; p < points && step != 0; ++p) {
            const std::size_t x = at + p * recordLength;
            Set<std::int32_t>(file, x, Get<std::int32_t>(file, x) + static_cast<std::int32_t>(i) * step);
        }
    }
    return file;
}

} // namespace laztest
