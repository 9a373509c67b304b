#pragma once
// Turns LAS point records into scan points: x = X · scale + offset per axis with the header's values. Red,
// green, blue and the intensity byte come from their 16-bit fields: a file whose colours all lie below 256
// stores 8-bit colours in them, which are taken as they are; other files give the high byte. Intensities are
// decided the same way on their own. Extra bytes after the format's fields are skipped. One thread uses it.

#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaScanPointArray.h"

#include <cstddef>
#include <cstdint>

class KaLasPointDecoder {
public:
    // keepLowBytes: the records are gone once appended (LAZ), so their low bytes wait in the points' false
    // colour until Finish. Otherwise (LAS) TakeLowBytes reads them from the records again where needed.
    KaLasPointDecoder(const KaLasHeader& header, bool keepLowBytes);

    // Appends the n records that start at records, one record length apart, with the high bytes of their
    // colour and intensity.
    void Append(const unsigned char* records, std::size_t n, KaScanPointArray& points);

    // The bits of the colour word (red, green, blue, intensity) to take from the low bytes, since all values
    // appended lie below 256; 0 when none.
    std::uint32_t LowByteBits() const;
    // Takes those bytes from the n records again, appended before as points[0, n).
    void TakeLowBytes(const unsigned char* records, std::size_t n, KaScanPoint3d* points) const;
    // keepLowBytes: settles colour and intensity of the points from first on, all appended by this decoder,
    // from the bytes kept; the false colour becomes 0. recount: points were removed after Append, so the
    // values are looked at again.
    void Finish(KaScanPointArray& points, std::size_t first, bool recount);

    bool EightBitColours() const { return m_hasColour && m_colourHighBytes == 0; }
    bool EightBitIntensities() const { return m_intensityHighBytes == 0; }

private:
    double m_scale[3];
    double m_offset[3];
    std::size_t m_stride;
    std::size_t m_colourAt;
    bool m_hasColour;
    bool m_keepLowBytes;
    // The high bytes of all values appended, ORed.
    std::uint32_t m_colourHighBytes = 0;
    std::uint32_t m_intensityHighBytes = 0;
};
