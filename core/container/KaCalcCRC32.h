#pragma once
// CRC-32 (the checksum of zlib and ZIP), in one piece or fed byte by byte.

#include "core/KasoExport.h"

#include <cstdint>

class KASO_API KaCalcCRC32 {
public:
    KaCalcCRC32() = default;
    KaCalcCRC32(const KaCalcCRC32&) = default;
    KaCalcCRC32& operator=(const KaCalcCRC32&) = default;
    virtual ~KaCalcCRC32();

    // The CRC-32 of everything given to Crc since construction or Reset; null data resets and gives 0.
    std::uint32_t Crc(const void* data, unsigned int size);

    // Feed the register without complementing it; StartSingleCrc before and StopSingleCrc after make the
    // value the CRC-32 of all bytes fed.
    void AddCrc(const void* data, unsigned int size);
    // The four bytes of number, least significant first.
    void AddCrc(unsigned int number);
    void StartSingleCrc();
    void StopSingleCrc();

    std::uint32_t Reset();
    const std::uint32_t& GetCrc() const { return m_value; }

private:
    std::uint32_t m_value = 0;
};
