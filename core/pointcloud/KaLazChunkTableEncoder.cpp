/*
 * Builds the bytes of a chunk table, the counterpart of KaLazChunkTable. Add codes a count's
 * difference from the previous one as a bit length k and a place among the differences of that
 * length. The coding methods raise m_base and shrink m_length just as the decoder splits its
 * interval; Done comes last and flushes what remains.
 */
#include "core/pointcloud/KaLazChunkTableEncoder.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>
#include <cstring>

std::string KaLazChunkTableEncoder::Table(const std::vector<std::uint32_t>& bytes,
                                          const std::vector<std::uint32_t>& points)
{
    // The first four zero bytes already are version 0; only the count is written over the rest.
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

std::vector<KaLazChunkTableEncoder::SymbolModel> KaLazChunkTableEncoder::Models(unsigned n, bool corrections)
{
    std::vector<SymbolModel> models;
    // The 33 symbols are the bit lengths 0 to 32. Correction model i serves length i + 1.
    for (unsigned i = 0; i < n; ++i)
        models.emplace_back(corrections ? 1u << std::min(i + 1, kModelledBits) : 33u);
    return models;
}

void KaLazChunkTableEncoder::Add(std::uint32_t previous, std::uint32_t value, unsigned context)
{
    const std::int32_t c = static_cast<std::int32_t>(value - previous);
    // From 100 to 90, c is -10, the magnitude 10 has k = 4 bits and v becomes -10 + 15 = 5. For c
    // = 5 the magnitude is 4, k = 3 and v = 4. Differences 0 and 1 give k = 0 and need just one
    // bit.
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
        // Only the top kModelledBits bits are worth a model; the lower ones follow raw.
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
    // The decoder reads four bytes ahead, so zeros follow the bytes just flushed.
    m_out.append(anotherByte ? 3 : 2, '\0');
    return m_out;
}

void KaLazChunkTableEncoder::EncodeSymbol(SymbolModel& m, std::uint32_t symbol)
{
    const std::uint32_t before = m_base;
    if (symbol == m.m_symbols - 1) {
        // The last symbol takes the whole remainder, as in DecodeSymbol.
        const std::uint32_t x = m.m_distribution[symbol] * (m_length >> 15);
        m_base += x;
        m_length -= x;
    } else {
        m_length >>= 15;
        const std::uint32_t x = m.m_distribution[symbol] * m_length;
        m_base += x;
        m_length = m.m_distribution[symbol + 1] * m_length - x;
    }
    // A smaller base means the addition wrapped, so a carry belongs to the bytes already written.
    if (before > m_base)
        PropagateCarry();
    if (m_length < kMinLength)
        Renormalise();
    ++m.m_counts[symbol];
    if (--m.m_untilUpdate == 0)
        m.Update();
}

void KaLazChunkTableEncoder::EncodeBit(std::uint32_t bit)
{
    BitModel& m = m_zeroOrOne;
    const std::uint32_t x = m.m_zeroProbability * (m_length >> 13);
    if (bit == 0) {
        m_length = x;
        ++m.m_zeros;
    } else {
        const std::uint32_t before = m_base;
        m_base += x;
        m_length -= x;
        if (before > m_base)
            PropagateCarry();
    }
    if (m_length < kMinLength)
        Renormalise();
    if (--m.m_untilUpdate == 0)
        m.Update();
}

void KaLazChunkTableEncoder::WriteBits(unsigned bits, std::uint32_t value)
{
    if (bits > 19) {
        // The low 16 bits go first because ReadBits takes them first.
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
    // Bytes 12 FF FF become 13 00 00.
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
