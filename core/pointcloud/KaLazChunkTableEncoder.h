#pragma once
// Codes a LAZ chunk table as LASzip writes it: version 0, the number of chunks, then each chunk's number of
// points (where chunks vary in size) and its byte count, coded against the previous chunk's by the adaptive
// arithmetic coder of LAZ, with the decoder's models. The decoder process is handed such tables for the
// stretches it checks.

#include "core/KasoExport.h"
#include "core/pointcloud/KaLazArithmeticDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

class KASO_API KaLazChunkTableEncoder {
public:
    // The table of the chunks: their byte counts and, when points is not empty, their numbers of points.
    static std::string Table(const std::vector<std::uint32_t>& bytes, const std::vector<std::uint32_t>& points);

    // Codes value against previous in its context (0 points, 1 bytes).
    void Add(std::uint32_t previous, std::uint32_t value, unsigned context);
    // The coded bytes; the encoder is spent.
    std::string Done();

private:
    static constexpr std::uint32_t kMinLength = 1u << 24;
    static constexpr unsigned kModelledBits = 8;

    using SymbolModel = KaLazArithmeticDecoder::SymbolModel;
    using BitModel = KaLazArithmeticDecoder::BitModel;

    static std::vector<SymbolModel> Models(unsigned n, bool corrections);
    void EncodeSymbol(SymbolModel& m, std::uint32_t symbol);
    void EncodeBit(std::uint32_t bit);
    void WriteBits(unsigned bits, std::uint32_t value);
    void PropagateCarry();
    void Renormalise();

    std::uint32_t m_base = 0;
    std::uint32_t m_length = 0xFFFFFFFFu;
    std::string m_out;
    std::vector<SymbolModel> m_bitCounts = Models(2, false);
    std::vector<SymbolModel> m_corrections = Models(32, true);
    BitModel m_zeroOrOne;
};
