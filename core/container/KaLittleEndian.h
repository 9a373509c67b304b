#pragma once
// Fixed-width numbers as little-endian bytes, whatever the host's byte order.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T>
concept KaRecordNumber = std::same_as<T, bool> || std::same_as<T, std::int8_t> || std::same_as<T, std::uint8_t>
                         || std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t>
                         || std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t>
                         || std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> || std::same_as<T, float>
                         || std::same_as<T, double>;

static_assert(sizeof(bool) == 1 && sizeof(float) == 4 && sizeof(double) == 8);

namespace kaendian {

template <std::size_t N>
using Bits = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t, std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

} // namespace kaendian

template <KaRecordNumber T>
std::array<unsigned char, sizeof(T)> KaToLittleEndian(T value)
{
    using Bits = kaendian::Bits<sizeof(T)>;
    Bits bits;
    if constexpr (std::same_as<T, bool>)
        bits = value ? 1 : 0;
    else
        bits = std::bit_cast<Bits>(value);
    std::array<unsigned char, sizeof(T)> bytes{};
    // Unrolled, the stores merge into one where the host's order is the record's.
#pragma GCC unroll 8
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return bytes;
}

// Reads sizeof(T) bytes; a bool is true for any byte but 0.
template <KaRecordNumber T>
T KaFromLittleEndian(const unsigned char* bytes)
{
    using Bits = kaendian::Bits<sizeof(T)>;
    Bits bits = 0;
    // Unrolled, the loads merge into one where the host's order is the record's.
#pragma GCC unroll 8
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<Bits>(bits | static_cast<Bits>(bytes[i]) << (8 * i));
    if constexpr (std::same_as<T, bool>)
        return bits != 0;
    else
        return std::bit_cast<T>(bits);
}
