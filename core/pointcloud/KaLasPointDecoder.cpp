#include "core/pointcloud/KaLasPointDecoder.h"

#include "core/container/KaLittleEndian.h"

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {
namespace las_points {

constexpr std::size_t kIntensityAt = 12;
constexpr std::uint32_t kRgbBits = 0x00FFFFFFu;
constexpr std::uint32_t kIntensityBits = 0xFF000000u;
// Arrays from this size on are settled on all processors.
constexpr std::size_t kParallelPoints = 1 << 16;

std::uint32_t HighByte(const unsigned char* record, std::size_t at)
{
    return record[at + 1];
}

std::uint32_t LowByte(const unsigned char* record, std::size_t at)
{
    return record[at];
}

int Threads(std::size_t points)
{
#ifdef _OPENMP
    return points >= kParallelPoints ? omp_get_num_procs() : 1;
#else
    (void)points;
    return 1;
#endif
}

} // namespace las_points
} // namespace

KaLasPointDecoder::KaLasPointDecoder(const KaLasHeader& header)
    : m_scale{header.scale[0], header.scale[1], header.scale[2]},
      m_offset{header.offset[0], header.offset[1], header.offset[2]}, m_stride(header.recordLength),
      m_colourAt(header.ColourOffset()), m_hasColour(m_colourAt != 0)
{
}

void KaLasPointDecoder::Append(const unsigned char* records, std::size_t n, KaScanPointArray& points)
{
    using namespace las_points;
    const unsigned char* record = records;
    std::uint32_t allHigh = 0;
    for (std::size_t i = 0; i < n; ++i, record += m_stride) {
        std::uint32_t high = HighByte(record, kIntensityAt) << 24;
        std::uint32_t low = LowByte(record, kIntensityAt) << 24;
        if (m_colourAt != 0) {
            high |= HighByte(record, m_colourAt) | HighByte(record, m_colourAt + 2) << 8
                    | HighByte(record, m_colourAt + 4) << 16;
            low |= LowByte(record, m_colourAt) | LowByte(record, m_colourAt + 2) << 8
                   | LowByte(record, m_colourAt + 4) << 16;
        }
        allHigh |= high;
        KaScanPoint3d& p = points.emplace_back(
            KaFromLittleEndian<std::int32_t>(record) * m_scale[0] + m_offset[0],
            KaFromLittleEndian<std::int32_t>(record + 4) * m_scale[1] + m_offset[1],
            KaFromLittleEndian<std::int32_t>(record + 8) * m_scale[2] + m_offset[2], high);
        p.SetFalseColorWord(low);
    }
    m_colourHighBytes |= allHigh & kRgbBits;
    m_intensityHighBytes |= allHigh & kIntensityBits;
}

void KaLasPointDecoder::Finish(KaScanPointArray& points, std::size_t first, bool recount)
{
    using namespace las_points;
    const long n = static_cast<long>(points.size() - first);
    KaScanPoint3d* p = points.data() + first;
    if (recount) {
        std::uint32_t high = 0;
#ifdef _OPENMP
#pragma omp parallel for schedule(static) reduction(| : high) num_threads(Threads(points.size() - first))
#endif
        for (long i = 0; i < n; ++i)
            high |= p[i].GetColorWord();
        m_colourHighBytes = high & kRgbBits;
        m_intensityHighBytes = high & kIntensityBits;
    }
    // Bits of the colour word taken from the low bytes.
    const std::uint32_t fromLow = (EightBitColours() ? kRgbBits : 0) | (EightBitIntensities() ? kIntensityBits : 0);
#ifdef _OPENMP
#pragma omp parallel for schedule(static) num_threads(Threads(points.size() - first))
#endif
    for (long i = 0; i < n; ++i) {
        const std::uint32_t word = (p[i].GetColorWord() & ~fromLow) | (p[i].GetFalseColorWord() & fromLow);
        p[i].SetColorWord(word);
        p[i].SetFalseColorWord(0);
    }
}
