#pragma once
// LAZ files for tests and benchmarks, made from a real LAZ file of one chunk: its chunk repeated, with a chunk
// table coded as LASzip codes it (an arithmetic coder of its own here, written apart from the library's
// decoder), and the LAS file that holds the same points. Header-only: the benchmark uses it too.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace laztest {

// The adaptive arithmetic encoder of LAZ with the models it needs for a chunk table.
class TableEncoder {
public:
    // Codes each value against the previous one in its context (0 points, 1 bytes), as LASzip's chunk table.
    void Add(std::uint32_t previous, std::uint32_t value, unsigned context)
    {
        const std::int32_t c = static_cast<std::int32_t>(value - previous);
        std::uint32_t magnitude = c <= 0 ? 0u - static_cast<std::uint32_t>(c) : static_cast<std::uint32_t>(c) - 1;
        unsigned k = 0;
        while (magnitude) {
            magnitude >>= 1;
            ++k;
        }
        EncodeSymbol(m_bitCounts[context], k);
        if (k == 0) {
            EncodeBit(static_cast<std::uint32_t>(c));
            return;
        }
        std::uint32_t v = c < 0 ? static_cast<std::uint32_t>(c + ((std::int64_t{1} << k) - 1))
                                : static_cast<std::uint32_t>(c - 1);
        if (k <= kModelledBits) {
            EncodeSymbol(m_corrections[k - 1], v);
        } else {
            const unsigned raw = k - kModelledBits;
            EncodeSymbol(m_corrections[k - 1], v >> raw);
            WriteBits(raw, v & ((1u << raw) - 1));
        }
    }

    // The coded bytes; the encoder is spent.
    std::string Done()
    {
        const std::uint32_t before = m_base;
        bool anotherByte = true;
        if (m_length > 2 * kMinLength) {
            m_base += kMinLength;
            m_length = kMinLength >> 1;
        } else {
            m_base += kMinLength >> 1;
            m_length = kMinLength >> 9;
            anotherByte = false;
        }
        if (before > m_base)
            PropagateCarry();
        Renormalise();
        m_out.append(anotherByte ? 3 : 2, '\0');
        return m_out;
    }

private:
    static constexpr std::uint32_t kMinLength = 1u << 24;
    static constexpr unsigned kModelledBits = 8;

    struct Model {
        explicit Model(std::uint32_t n) : symbols(n), distribution(n), counts(n, 1), cycle(n)
        {
            Update();
            cycle = until = (n + 6) >> 1;
        }
        void Update()
        {
            total += cycle;
            if (total > (1u << 16)) {
                total = 0;
                for (std::uint32_t& count : counts) {
                    count = (count + 1) >> 1;
                    total += count;
                }
            }
            const std::uint32_t scale = 0x80000000u / total;
            std::uint32_t sum = 0;
            for (std::uint32_t k = 0; k < symbols; ++k) {
                distribution[k] = (scale * sum) >> 16;
                sum += counts[k];
            }
            cycle = std::min((5 * cycle) >> 2, (symbols + 6) << 3);
            until = cycle;
        }
        std::uint32_t symbols;
        std::vector<std::uint32_t> distribution;
        std::vector<std::uint32_t> counts;
        std::uint32_t total = 0;
        std::uint32_t cycle;
        std::uint32_t until = 0;
    };

    struct BitModel {
        void Update()
        {
            count += cycle;
            if (count > (1u << 13)) {
                count = (count + 1) >> 1;
                zeros = (zeros + 1) >> 1;
                if (zeros == count)
                    ++count;
            }
            zeroProbability = (zeros * (0x80000000u / count)) >> 18;
            cycle = std::min((5 * cycle) >> 2, 64u);
            until = cycle;
        }
        std::uint32_t zeros = 1, count = 2, zeroProbability = 1u << 12, cycle = 4, until = 4;
    };

    static std::vector<Model> Models(unsigned n, unsigned firstBits)
    {
        std::vector<Model> models;
        for (unsigned i = 0; i < n; ++i)
            models.emplace_back(firstBits == 0 ? 33u : 1u << std::min(i + 1, kModelledBits));
        return models;
    }

    void EncodeSymbol(Model& m, std::uint32_t symbol)
    {
        const std::uint32_t before = m_base;
        if (symbol == m.symbols - 1) {
            const std::uint32_t x = m.distribution[symbol] * (m_length >> 15);
            m_base += x;
            m_length -= x;
        } else {
            m_length >>= 15;
            const std::uint32_t x = m.distribution[symbol] * m_length;
            m_base += x;
            m_length = m.distribution[symbol + 1] * m_length - x;
        }
        if (before > m_base)
            PropagateCarry();
        if (m_length < kMinLength)
            Renormalise();
        ++m.counts[symbol];
        if (--m.until == 0)
            m.Update();
    }
    void EncodeBit(std::uint32_t bit)
    {
        BitModel& m = m_zeroOrOne;
        const std::uint32_t x = m.zeroProbability * (m_length >> 13);
        if (bit == 0) {
            m_length = x;
            ++m.zeros;
        } else {
            const std::uint32_t before = m_base;
            m_base += x;
            m_length -= x;
            if (before > m_base)
                PropagateCarry();
        }
        if (m_length < kMinLength)
            Renormalise();
        if (--m.until == 0)
            m.Update();
    }
    void WriteBits(unsigned bits, std::uint32_t value)
    {
        if (bits > 19) {
            WriteBits(16, value & 0xFFFF);
            value >>= 16;
            bits -= 16;
        }
        const std::uint32_t before = m_base;
        m_length >>= bits;
        m_base += value * m_length;
        if (before > m_base)
            PropagateCarry();
        if (m_length < kMinLength)
            Renormalise();
    }
    void PropagateCarry()
    {
        for (std::size_t i = m_out.size(); i-- > 0;) {
            if (static_cast<unsigned char>(m_out[i]) != 0xFF) {
                ++m_out[i];
                return;
            }
            m_out[i] = 0;
        }
    }
    void Renormalise()
    {
        do {
            m_out.push_back(static_cast<char>(m_base >> 24));
            m_base <<= 8;
        } while ((m_length <<= 8) < kMinLength);
    }

    std::uint32_t m_base = 0;
    std::uint32_t m_length = 0xFFFFFFFFu;
    std::string m_out;
    std::vector<Model> m_bitCounts = Models(2, 0);
    std::vector<Model> m_corrections = Models(32, 1);
    BitModel m_zeroOrOne;
};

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

// The chunk table LASzip writes for the chunks: version 0, their number, the coded counts.
inline std::string ChunkTable(const std::vector<std::uint32_t>& bytes, const std::vector<std::uint32_t>& points)
{
    std::string table(8, '\0');
    Set<std::uint32_t>(table, 4, static_cast<std::uint32_t>(bytes.size()));
    TableEncoder encoder;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!points.empty())
            encoder.Add(i ? points[i - 1] : 0, points[i], 0);
        encoder.Add(i ? bytes[i - 1] : 0, bytes[i], 1);
    }
    return table + encoder.Done();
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
    // names them; what followed the sample's table (extended records) is left out.
    std::string Repeated(std::size_t copies, bool variable) const
    {
        std::string file = m_file.substr(0, m_pointOffset + 8);
        const std::uint64_t total = m_points * copies;
        if (m_minor >= 4) {
            Set<std::uint64_t>(file, 247, total);
            Set<std::uint64_t>(file, 235, 0);
            Set<std::uint32_t>(file, 243, 0);
        } else {
            Set<std::uint32_t>(file, 107, static_cast<std::uint32_t>(total));
        }
        Set<std::uint32_t>(file, m_chunkSizeAt, variable ? 0xFFFFFFFFu : static_cast<std::uint32_t>(m_points));
        const std::int64_t tableAt = static_cast<std::int64_t>(file.size() + m_chunk.size() * copies);
        Set<std::int64_t>(file, m_pointOffset, tableAt);
        file.reserve(static_cast<std::size_t>(tableAt) + 16 * copies + 64);
        for (std::size_t i = 0; i < copies; ++i)
            file += m_chunk;
        const std::vector<std::uint32_t> bytes(copies, static_cast<std::uint32_t>(m_chunk.size()));
        const std::vector<std::uint32_t> points(variable ? copies : 0, static_cast<std::uint32_t>(m_points));
        return file + ChunkTable(bytes, points);
    }

private:
    std::string m_file;
    std::string m_chunk;
    std::uint64_t m_points = 0;
    std::size_t m_pointOffset = 0;
    std::size_t m_chunkSizeAt = 0;
    unsigned m_minor = 0;
};

// A LAS file's point records copies times, its counts set to match; what followed the records is left out.
inline std::string RepeatedLas(const std::string& las, std::size_t copies)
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
    const std::string records = las.substr(pointOffset, static_cast<std::size_t>(points) * recordLength);
    for (std::size_t i = 0; i < copies; ++i)
        file += records;
    return file;
}

} // namespace laztest
