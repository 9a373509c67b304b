/*
 * Turns raw LAS records into scan points with scaled coordinates and a colour word. Append uses
 * the high bytes of the 16-bit colours and intensities and notes which of them were ever set. Once
 * all records are in, Finish or TakeLowBytes replaces the parts chosen by LowByteBits with the low
 * bytes, either from those Append put aside or from the records themselves.
 */
#include "core/pointcloud/KaLasPointDecoder.h"

#include "core/container/KaLittleEndian.h"

#ifdef _OPENMP
#include <omp.h>
#endif

namespace las_points {
namespace {

constexpr std::size_t kIntensityAt = 12;
constexpr std::uint32_t kRgbBits = 0x00FFFFFFu;
constexpr std::uint32_t kIntensityBits = 0xFF000000u;
#ifdef _OPENMP
// Arrays from this size on are settled on all processors.
constexpr std::size_t kParallelPoints = 1 << 16;
#endif

// Red, green, blue and intensity of the record as the colour word: their low (byte 0) or high (byte 1) bytes.
std::uint32_t ColourWord(const unsigned char* record, std::size_t colourAt, std::size_t byte)
{
    // With red 0x1200, green 0x3400, blue 0x5600 and intensity 0x7800, byte 1 gives 0x78563412 and
    // byte 0 gives 0. A format without colour leaves the lower 24 bits 0.
    std::uint32_t word = std::uint32_t{record[kIntensityAt + byte]} << 24;
    if (colourAt != 0)
        word |= record[colourAt + byte] | std::uint32_t{record[colourAt + 2 + byte]} << 8
                | std::uint32_t{record[colourAt + 4 + byte]} << 16;
    return word;
}

#ifdef _OPENMP
int Threads(std::size_t points)
{
    // Small arrays stay on one thread, where starting a team would cost more than it saves.
    return points >= kParallelPoints ? omp_get_num_procs() : 1;
}
#endif

} // namespace
} // namespace las_points

KaLasPointDecoder::KaLasPointDecoder(const KaLasHeader& header, bool keepLowBytes)
    : m_scale{header.scale[0], header.scale[1], header.scale[2]},
      m_offset{header.offset[0], header.offset[1], header.offset[2]}, m_stride(header.recordLength),
      m_colourAt(header.ColourOffset()), m_hasColour(m_colourAt != 0), m_keepLowBytes(keepLowBytes)
{
}

std::uint32_t KaLasPointDecoder::LowByteBits() const
{
    using namespace las_points;
    // The two groups are judged apart, so a file can have its intensity taken from the low bytes
    // and its colours from the high ones.
    return (EightBitColours() ? kRgbBits : 0) | (EightBitIntensities() ? kIntensityBits : 0);
}

// Record i must belong to points[i]. The mask rests on what all Append calls have seen, so this
// comes after the last of them.
void KaLasPointDecoder::TakeLowBytes(const unsigned char* records, std::size_t n, KaScanPoint3d* points) const
{
    using namespace las_points;
    const std::uint32_t fromLow = LowByteBits();
    const long count = static_cast<long>(n);
#ifdef _OPENMP
#pragma omp parallel for schedule(static) num_threads(Threads(n))
#endif
    for (long i = 0; i < count; ++i) {
        const std::uint32_t low = ColourWord(records + static_cast<std::size_t>(i) * m_stride, m_colourAt, 0);
        // With mask 0xFF000000, word 0x00563412 and low word 0x7F000000, the result is 0x7F563412.
        points[i].SetColorWord((points[i].GetColorWord() & ~fromLow) | (low & fromLow));
    }
}

void KaLasPointDecoder::Append(const unsigned char* records, std::size_t n, KaScanPointArray& points)
{
    using namespace las_points;
    const unsigned char* record = records;
    std::uint32_t allHigh = 0;
    for (std::size_t i = 0; i < n; ++i, record += m_stride) {
        const std::uint32_t high = ColourWord(record, m_colourAt, 1);
        allHigh |= high;
        // The product is formed in double: a stored 123456 with scale 0.01 and offset 1000 becomes
        // 2234.56.
        KaScanPoint3d& p = points.emplace_back(
            KaFromLittleEndian<std::int32_t>(record) * m_scale[0] + m_offset[0],
            KaFromLittleEndian<std::int32_t>(record + 4) * m_scale[1] + m_offset[1],
            KaFromLittleEndian<std::int32_t>(record + 8) * m_scale[2] + m_offset[2], high);
        // The false colour word serves as a temporary place for the low bytes until Finish clears
        // it.
        if (m_keepLowBytes)
            p.SetFalseColorWord(ColourWord(record, m_colourAt, 0));
    }
    // Merged rather than assigned, so that the finding covers all blocks appended so far.
    m_colourHighBytes |= allHigh & kRgbBits;
    m_intensityHighBytes |= allHigh & kIntensityBits;
}

void KaLasPointDecoder::Finish(KaScanPointArray& points, std::size_t first, bool recount)
{
    using namespace las_points;
    const long n = static_cast<long>(points.size() - first);
    KaScanPoint3d* p = points.data() + first;
    // Derives the high-byte finding from the points themselves and replaces what Append gathered.
    // It has to precede the loop below, which overwrites the colour words.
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
    const std::uint32_t fromLow = LowByteBits();
#ifdef _OPENMP
#pragma omp parallel for schedule(static) num_threads(Threads(points.size() - first))
#endif
    for (long i = 0; i < n; ++i) {
        const std::uint32_t word = (p[i].GetColorWord() & ~fromLow) | (p[i].GetFalseColorWord() & fromLow);
        p[i].SetColorWord(word);
        // The low bytes are gone after this. A second run over the same points without a recount
        // would put zeros into the bits of the mask.
        p[i].SetFalseColorWord(0);
    }
}
