#pragma once
// The entropy decoder of LAZ files: an adaptive arithmetic decoder with multi-symbol and bit models, reading a
// block of bytes. Reading past the block's end reads zeros and marks the decoder overrun, so a damaged or cut
// block can never make it read memory that is not the block's. One thread uses a decoder and its models.

#include <cstddef>
#include <cstdint>
#include <vector>

class KaLazArithmeticDecoder {
public:
    // Probabilities of the symbols 0 ... n - 1, adapted to the symbols decoded with it.
    class SymbolModel {
    public:
        // 2 to 2048 symbols.
        explicit SymbolModel(std::uint32_t symbols);

    private:
        friend class KaLazArithmeticDecoder;
        friend class KaLazChunkTableEncoder;
        void Update();

        std::uint32_t m_symbols;
        std::uint32_t m_lastSymbol;
        std::vector<std::uint32_t> m_distribution;
        std::vector<std::uint32_t> m_counts;
        // Symbol ranges by the top bits of a scaled value, for models of more than 16 symbols.
        std::vector<std::uint32_t> m_table;
        std::uint32_t m_tableShift = 0;
        std::uint32_t m_totalCount = 0;
        std::uint32_t m_updateCycle;
        std::uint32_t m_untilUpdate;
    };

    // The probability of a 0 bit, adapted to the bits decoded with it.
    class BitModel {
    public:
        BitModel() = default;

    private:
        friend class KaLazArithmeticDecoder;
        friend class KaLazChunkTableEncoder;
        void Update();

        std::uint32_t m_zeros = 1;
        std::uint32_t m_count = 2;
        std::uint32_t m_zeroProbability = 1u << 12;
        std::uint32_t m_updateCycle = 4;
        std::uint32_t m_untilUpdate = 4;
    };

    // Decodes the bytes [begin, end); reads its first four bytes at once.
    KaLazArithmeticDecoder(const unsigned char* begin, const unsigned char* end);

    std::uint32_t DecodeSymbol(SymbolModel& model);
    std::uint32_t DecodeBit(BitModel& model);
    // A value of bits raw bits (1 to 32).
    std::uint32_t ReadBits(unsigned bits);

    // True once the decoder wanted bytes beyond the block.
    bool Overrun() const { return m_position > m_size; }
    // Bytes taken from the block so far (those it wanted beyond its end included).
    std::size_t Consumed() const { return m_position; }

private:
    std::uint32_t ReadShort();
    std::uint32_t NextByte();
    void Renormalise();

    const unsigned char* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
    std::uint32_t m_value = 0;
    std::uint32_t m_length = 0xFFFFFFFFu;
};
