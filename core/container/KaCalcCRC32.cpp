#include "core/container/KaCalcCRC32.h"

#include "core/container/KaLittleEndian.h"

#include <zlib.h>

KaCalcCRC32::~KaCalcCRC32() = default;

std::uint32_t KaCalcCRC32::Crc(const void* data, unsigned int size)
{
    if (!data)
        return Reset();
    m_value = static_cast<std::uint32_t>(crc32(m_value, static_cast<const Bytef*>(data), size));
    return m_value;
}

void KaCalcCRC32::AddCrc(const void* data, unsigned int size)
{
    // zlib complements before and after; undoing both leaves the plain register update.
    if (data)
        m_value = ~static_cast<std::uint32_t>(crc32(~m_value, static_cast<const Bytef*>(data), size));
}

void KaCalcCRC32::AddCrc(unsigned int number)
{
    const auto bytes = KaToLittleEndian(static_cast<std::uint32_t>(number));
    AddCrc(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

void KaCalcCRC32::StartSingleCrc() { m_value = ~m_value; }

void KaCalcCRC32::StopSingleCrc() { m_value = ~m_value; }

std::uint32_t KaCalcCRC32::Reset()
{
    m_value = 0;
    return 0;
}
