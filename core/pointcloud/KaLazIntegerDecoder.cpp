/*
 * Rebuilds 32-bit values by adding decoded corrections to predictions. Decode picks its context's
 * bit-count model; DecodeCorrection reads the bit count k, then the bits, with models that all
 * contexts share. The models adapt as they decode, so values must be read in the order they were
 * coded.
 */
#include "core/pointcloud/KaLazIntegerDecoder.h"

#include <limits>

namespace laz_integer {
namespace {

constexpr unsigned kBits = 32;
// Corrections of more bits code only their high bits with a model, the rest raw.
constexpr unsigned kModelledBits = 8;

} // namespace
} // namespace laz_integer

KaLazIntegerDecoder::KaLazIntegerDecoder(unsigned contexts)
{
    using namespace laz_integer;
    m_bitCounts.reserve(contexts);
    // One symbol more than kBits, as the bit count runs from 0 to 32.
    for (unsigned i = 0; i < contexts; ++i)
        m_bitCounts.emplace_back(kBits + 1);
    m_corrections.reserve(kBits);
    for (unsigned k = 1; k <= kBits; ++k)
        m_corrections.emplace_back(1u << (k <= kModelledBits ? k : kModelledBits));
}

std::uint32_t KaLazIntegerDecoder::Decode(KaLazArithmeticDecoder& decoder, std::uint32_t prediction, unsigned context)
{
    return prediction + static_cast<std::uint32_t>(DecodeCorrection(decoder, m_bitCounts.at(context)));
}

std::int32_t KaLazIntegerDecoder::DecodeCorrection(KaLazArithmeticDecoder& decoder,
                                                   KaLazArithmeticDecoder::SymbolModel& bitCount)
{
    using namespace laz_integer;
    const unsigned k = decoder.DecodeSymbol(bitCount);
    if (k == 0)
        return static_cast<std::int32_t>(decoder.DecodeBit(m_zeroOrOne));
    // No further bits are read: 32 stands for this single value.
    if (k >= kBits)
        return std::numeric_limits<std::int32_t>::min();
    std::uint32_t c = decoder.DecodeSymbol(m_corrections[k - 1]);
    // With k = 10, eight bits come from the model and two raw.
    if (k > kModelledBits) {
        const unsigned raw = k - kModelledBits;
        c = (c << raw) | decoder.ReadBits(raw);
    }
    // Corrections of k bits are -(2^k - 1) ... -2^(k-1) and 2^(k-1) + 1 ... 2^k.
    const std::int64_t half = std::int64_t{1} << (k - 1);
    // With k = 3, half is 4: c = 5 gives 6, and c = 2 gives 2 - 7 = -5.
    const std::int64_t value = c >= half ? std::int64_t{c} + 1 : std::int64_t{c} - ((std::int64_t{1} << k) - 1);
    return static_cast<std::int32_t>(value);
}
