/*
 * Decodes an adaptive arithmetic code. m_value is the coded number's distance from the start of
 * the current interval and m_length that interval's width; each decoding step splits the width,
 * finds the part holding m_value and narrows both to it. Renormalise takes in bytes once the width
 * falls below 2^24. The models learn from what they decode, so calls must follow the encoder's
 * order with matching models, or all later values come out wrong.
 */
#include "core/pointcloud/KaLazArithmeticDecoder.h"

#include <algorithm>
#include <cassert>

namespace laz_arithmetic {
namespace {

// Lengths below this are renormalised: shifted up by a byte while another byte is read.
constexpr std::uint32_t kMinLength = 1u << 24;
// Bits of a symbol model's probabilities and of its counts before they are halved.
constexpr unsigned kSymbolLengthShift = 15;
constexpr std::uint32_t kSymbolMaxCount = 1u << 16;
// Bits of a bit model's probability and of its count before it is halved.
constexpr unsigned kBitLengthShift = 13;
constexpr std::uint32_t kBitMaxCount = 1u << 13;
constexpr std::uint32_t kBitMaxCycle = 64;
// Models with more symbols than this find a symbol through a table.
constexpr std::uint32_t kSymbolsWithoutTable = 16;

} // namespace
} // namespace laz_arithmetic

KaLazArithmeticDecoder::SymbolModel::SymbolModel(std::uint32_t symbols)
    : m_symbols(symbols), m_lastSymbol(symbols - 1), m_distribution(symbols), m_counts(symbols, 1),
      m_updateCycle(symbols), m_untilUpdate(symbols)
{
    using namespace laz_arithmetic;
    assert(symbols >= 2 && symbols <= 2048);
    if (symbols > kSymbolsWithoutTable) {
        // For 33 symbols tableBits ends at 4: the table gets 16 + 2 entries and the shift is 15 -
        // 4 = 11, so a slot spans 2048 of the 32768 steps.
        unsigned tableBits = 3;
        while (symbols > (1u << (tableBits + 2)))
            ++tableBits;
        m_table.resize((std::size_t{1} << tableBits) + 2);
        m_tableShift = kSymbolLengthShift - tableBits;
    }
    // The cycle still equals the number of symbols here, so Update brings the total from 0 to the
    // sum of the initial counts of 1. The real first cycle is set afterwards.
    Update();
    m_updateCycle = m_untilUpdate = (symbols + 6) >> 1;
}

void KaLazArithmeticDecoder::SymbolModel::Update()
{
    using namespace laz_arithmetic;
    m_totalCount += m_updateCycle;
    if (m_totalCount > kSymbolMaxCount) {
        m_totalCount = 0;
        // Rounding up keeps a count of 1 at 1, so no symbol's count drops to 0.
        for (std::uint32_t& count : m_counts) {
            count = (count + 1) >> 1;
            m_totalCount += count;
        }
    }
    // Gives each symbol's start on a 15-bit scale: with a total of 4 and a sum of 1, 2^29 >> 16 =
    // 8192, a quarter of 32768.
    const std::uint32_t scale = 0x80000000u / m_totalCount;
    std::uint32_t sum = 0;
    std::size_t filled = 0;
    for (std::uint32_t k = 0; k < m_symbols; ++k) {
        m_distribution[k] = (scale * sum) >> (31 - kSymbolLengthShift);
        sum += m_counts[k];
        if (!m_table.empty()) {
            // Entries up to slot w get the symbol before k, the one in force where the slot
            // begins. The symbol for a value in slot t thus lies between entries t and t + 1, both
            // included.
            const std::uint32_t w = m_distribution[k] >> m_tableShift;
            while (filled < w)
                m_table[++filled] = k - 1;
        }
    }
    if (!m_table.empty()) {
        m_table[0] = 0;
        // Fills up to entry size - 2, the highest index DecodeSymbol starts from.
        while (filled + 2 < m_table.size())
            m_table[++filled] = m_symbols - 1;
    }
    // Updates grow rarer as the model settles: for 33 symbols the cycle goes from 19 to 23 and on
    // up to 312.
    m_updateCycle = (5 * m_updateCycle) >> 2;
    const std::uint32_t maxCycle = (m_symbols + 6) << 3;
    if (m_updateCycle > maxCycle)
        m_updateCycle = maxCycle;
    m_untilUpdate = m_updateCycle;
}

void KaLazArithmeticDecoder::BitModel::Update()
{
    using namespace laz_arithmetic;
    m_count += m_updateCycle;
    if (m_count > kBitMaxCount) {
        // Rounding can make the two equal, as 8200 and 8199 both give 4100. The extra count then
        // leaves a share for a 1 bit.
        m_count = (m_count + 1) >> 1;
        m_zeros = (m_zeros + 1) >> 1;
        if (m_zeros == m_count)
            ++m_count;
    }
    const std::uint32_t scale = 0x80000000u / m_count;
    // After four 0 bits in a new model, 5 zeros of 6 give 6826 of 8192.
    m_zeroProbability = (m_zeros * scale) >> (31 - kBitLengthShift);
    m_updateCycle = (5 * m_updateCycle) >> 2;
    if (m_updateCycle > kBitMaxCycle)
        m_updateCycle = kBitMaxCycle;
    m_untilUpdate = m_updateCycle;
}

KaLazArithmeticDecoder::KaLazArithmeticDecoder(const unsigned char* begin, const unsigned char* end)
    : m_bytes(begin), m_size(static_cast<std::size_t>(end - begin))
{
    for (int i = 0; i < 4; ++i)
        m_value = (m_value << 8) | NextByte();
}

std::uint32_t KaLazArithmeticDecoder::NextByte()
{
    // The position moves on even past the end, since Overrun compares it with the size.
    const std::size_t at = m_position++;
    return at < m_size ? m_bytes[at] : 0;
}

void KaLazArithmeticDecoder::Renormalise()
{
    do {
        m_value = (m_value << 8) | NextByte();
        m_length <<= 8;
    } while (m_length < laz_arithmetic::kMinLength);
}

std::uint32_t KaLazArithmeticDecoder::DecodeSymbol(SymbolModel& model)
{
    using namespace laz_arithmetic;
    std::uint32_t symbol = 0;
    std::uint32_t low = 0;
    // The last symbol keeps this full width as its upper end, and with it the remainder that the
    // shift below drops.
    std::uint32_t high = m_length;
    m_length >>= kSymbolLengthShift;
    if (!model.m_table.empty()) {
        const std::uint32_t scaled = m_value / m_length;
        // Bytes that no encoder wrote can put the value beyond the coder's range: the last table entry then.
        const std::uint32_t t =
            std::min(scaled >> model.m_tableShift, static_cast<std::uint32_t>(model.m_table.size() - 2));
        symbol = model.m_table[t];
        std::uint32_t above = model.m_table[t + 1] + 1;
        while (above > symbol + 1) {
            const std::uint32_t middle = (symbol + above) >> 1;
            if (model.m_distribution[middle] > scaled)
                above = middle;
            else
                symbol = middle;
        }
        low = model.m_distribution[symbol] * m_length;
        if (symbol != model.m_lastSymbol)
            high = model.m_distribution[symbol + 1] * m_length;
    } else {
        std::uint32_t above = model.m_symbols;
        std::uint32_t middle = above >> 1;
        do {
            // Small models bisect on products compared with m_value directly, without the division
            // of the table path.
            const std::uint32_t z = m_length * model.m_distribution[middle];
            if (z > m_value) {
                above = middle;
                high = z;
            } else {
                symbol = middle;
                low = z;
            }
        } while ((middle = (symbol + above) >> 1) != symbol);
    }
    m_value -= low;
    m_length = high - low;
    if (m_length < kMinLength)
        Renormalise();
    // Counted only after the old distribution was used. The encoder must do likewise, so that both
    // rebuild their models at the same symbol.
    ++model.m_counts[symbol];
    if (--model.m_untilUpdate == 0)
        model.Update();
    return symbol;
}

std::uint32_t KaLazArithmeticDecoder::DecodeBit(BitModel& model)
{
    using namespace laz_arithmetic;
    // The part below x stands for a 0 bit. In a new decoder and model it is 4096 * 524287 =
    // 2147479552, about half the width.
    const std::uint32_t x = model.m_zeroProbability * (m_length >> kBitLengthShift);
    std::uint32_t bit = 0;
    if (m_value < x) {
        m_length = x;
        ++model.m_zeros;
    } else {
        bit = 1;
        m_value -= x;
        m_length -= x;
    }
    if (m_length < kMinLength)
        Renormalise();
    if (--model.m_untilUpdate == 0)
        model.Update();
    return bit;
}

std::uint32_t KaLazArithmeticDecoder::ReadShort()
{
    m_length >>= 16;
    const std::uint32_t value = m_value / m_length;
    m_value -= m_length * value;
    if (m_length < laz_arithmetic::kMinLength)
        Renormalise();
    return value;
}

std::uint32_t KaLazArithmeticDecoder::ReadBits(unsigned bits)
{
    assert(bits >= 1 && bits <= 32);
    // The width is at least 2^24 here, so a shift by 19 still leaves 32 steps or more. Longer
    // values come as their low 16 bits first, then the rest.
    if (bits > 19) {
        const std::uint32_t low = ReadShort();
        return (ReadBits(bits - 16) << 16) | low;
    }
    m_length >>= bits;
    const std::uint32_t value = m_value / m_length;
    m_value -= m_length * value;
    if (m_length < laz_arithmetic::kMinLength)
        Renormalise();
    return value;
}
