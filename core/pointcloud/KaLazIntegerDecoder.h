#pragma once
// Decodes 32-bit integers that LAZ stores as the correction of a prediction: the correction's bit count with one
// model per context, then its bits. The chunk table of a LAZ file is coded this way.

#include "core/pointcloud/KaLazArithmeticDecoder.h"

#include <cstdint>
#include <vector>

class KaLazIntegerDecoder {
public:
    explicit KaLazIntegerDecoder(unsigned contexts);

    // The value coded against the prediction in the context (0 ... contexts - 1); wraps around in 32 bits.
    std::uint32_t Decode(KaLazArithmeticDecoder& decoder, std::uint32_t prediction, unsigned context);

private:
    std::int32_t DecodeCorrection(KaLazArithmeticDecoder& decoder, KaLazArithmeticDecoder::SymbolModel& bitCount);

    std::vector<KaLazArithmeticDecoder::SymbolModel> m_bitCounts;
    KaLazArithmeticDecoder::BitModel m_zeroOrOne;
    // Index k - 1: the model of the high bits of a correction of k bits.
    std::vector<KaLazArithmeticDecoder::SymbolModel> m_corrections;
};
