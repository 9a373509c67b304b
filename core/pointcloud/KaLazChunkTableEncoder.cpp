#include "core/pointcloud/KaLazChunkTableEncoder.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>
#include <cstring>

std::string KaLazChunkTableEncoder::Table(const std::vector<std::uint32_t>& bytes,
                                          const std::vector<std::uint32_t>& points)
{
    std::string table(8, '\0');
    const auto count = KaToLittleEndian(static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(table.data() + 4, count.data(), count.size());
    KaLazChunkTableEncoder encoder;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!points.empty())
            encoder.Add(i ? points[i - 1] : 0, points[i], 0);
        encoder.Add(i ? bytes[i - 1] : 0, bytes[i], 1);
    }
    return table + encoder.Done();
}

KaLazChunkTableEncoder::Model::Model(std::uint32_t n) : symbols(n), distribution(n), counts(n, 1), cycle(n)
{
    Update();
    cycle = until = (n + 6) >> 1;
}

void KaLazChunkTableEncoder::Model::Update()
{
    total += cycle;
    if (total > (1u << 16)) {
        total = 0;
        for (std::uint32_t& c : counts) {
            c = (c + 1) >> 1;
            total += c;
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

void KaLazChunkTableEncoder::BitModel::Update()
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

std::vector<KaLazChunkTableEncoder::Model> KaLazChunkTableEncoder::Models(unsigned n, bool corrections)
{
    std::vector<Model> models;
    for (unsigned i = 0; i < n; ++i)
        models.emplace_back(corrections ? 1u << std::min(i + 1, kModelledBits) : 33u);
    return models;
}

void KaLazChunkTableEncoder::Add(std::uint32_t previous, std::uint32_t value, unsigned context)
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
    const std::uint32_t v =
        c < 0 ? static_cast<std::uint32_t>(c + ((std::int64_t{1} << k) - 1)) : static_cast<std::uint32_t>(c - 1);
    if (k <= kModelledBits) {
        EncodeSymbol(m_corrections[k - 1], v);
    } else {
        const unsigned raw = k - kModelledBits;
        EncodeSymbol(m_corrections[k - 1], v >> raw);
        WriteBits(raw, v & ((1u << raw) - 1));
    }
}

std::string KaLazChunkTableEncoder::Done()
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

void KaLazChunkTableEncoder::EncodeSymbol(Model& m, std::uint32_t symbol)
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

void KaLazChunkTableEncoder::EncodeBit(std::uint32_t bit)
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

void KaLazChunkTableEncoder::WriteBits(unsigned bits, std::uint32_t value)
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

void KaLazChunkTableEncoder::PropagateCarry()
{
    for (std::size_t i = m_out.size(); i-- > 0;) {
        if (static_cast<unsigned char>(m_out[i]) != 0xFF) {
            ++m_out[i];
            return;
        }
        m_out[i] = 0;
    }
}

void KaLazChunkTableEncoder::Renormalise()
{
    do {
        m_out.push_back(static_cast<char>(m_base >> 24));
        m_base <<= 8;
    } while ((m_length <<= 8) < kMinLength);
}
