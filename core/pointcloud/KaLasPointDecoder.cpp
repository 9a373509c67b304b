#include "core/pointcloud/KaLasPointDecoder.h"

#include "core/container/KaLittleEndian.h"

#include <cstdint>

namespace {

constexpr std::size_t kIntensityAt = 12;

std::uint32_t HighByte(const unsigned char* record, std::size_t at)
{
    return record[at + 1];
}

} // namespace

KaLasPointDecoder::KaLasPointDecoder(const KaLasHeader& header)
    : m_scale{header.scale[0], header.scale[1], header.scale[2]},
      m_offset{header.offset[0], header.offset[1], header.offset[2]}, m_stride(header.recordLength),
      m_colourAt(header.ColourOffset())
{
}

void KaLasPointDecoder::Append(const unsigned char* records, std::size_t n, KaScanPointArray& points) const
{
    const unsigned char* record = records;
    for (std::size_t i = 0; i < n; ++i, record += m_stride) {
        std::uint32_t colour = HighByte(record, kIntensityAt) << 24;
        if (m_colourAt != 0)
            colour |= HighByte(record, m_colourAt) | HighByte(record, m_colourAt + 2) << 8
                      | HighByte(record, m_colourAt + 4) << 16;
        points.emplace_back(KaFromLittleEndian<std::int32_t>(record) * m_scale[0] + m_offset[0],
                            KaFromLittleEndian<std::int32_t>(record + 4) * m_scale[1] + m_offset[1],
                            KaFromLittleEndian<std::int32_t>(record + 8) * m_scale[2] + m_offset[2], colour);
    }
}
