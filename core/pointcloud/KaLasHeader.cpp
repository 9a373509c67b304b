/*
 * Decodes the little-endian header fields of a LAS file at their fixed offsets and checks them
 * against the file size. Parse has to succeed before the other methods are used: it keeps the
 * format inside the two tables and the record length above zero, which the table lookups and the
 * division in RecordsInFile rely on. Its checks run in order and stop at the first fault, so the
 * fields after it keep their earlier values.
 */
#include "core/pointcloud/KaLasHeader.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace las_header {
namespace {

constexpr int kMaxFormat = 10;
// Record size and colour offset of point formats 0 ... 10.
constexpr std::array<std::uint16_t, kMaxFormat + 1> kMinRecord = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
// A 0 can mean "no colour" because every record starts with its coordinates. Format 2 has colour
// at 20, directly after the basic fields; in format 3 eight bytes of GPS time push it to 28.
constexpr std::array<std::uint8_t, kMaxFormat + 1> kColourAt = {0, 0, 20, 28, 0, 28, 0, 30, 30, 0, 30};

// Header sizes from which the fields of LAS 1.3 and 1.4 are there.
constexpr std::size_t kSize13 = 235;
constexpr std::size_t kSize14 = 375;
// Global encoding bit: waveform data packets are stored in this file.
constexpr std::uint16_t kInternalWaveforms = 2;
// Bits of the format byte that mark compressed records; both together mark an older compression.
constexpr int kCompressionBits = 0xC0;
constexpr std::size_t kScaleAt = 131;
constexpr std::size_t kBoundsAt = 179;

template <KaRecordNumber T>
T At(const unsigned char* bytes, std::size_t offset)
{
    // Nothing is checked here; the caller must know that the bytes reach to offset plus the size
    // of T.
    return KaFromLittleEndian<T>(bytes + offset);
}

std::string Text(const char* what, long long value)
{
    return std::string(what) + " " + std::to_string(value);
}

std::string Number(double value)
{
    if (std::isnan(value))
        return "not a number";
    if (std::isinf(value))
        return value > 0 ? "infinite" : "minus infinite";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace
} // namespace las_header

std::string KaLasHeader::Parse(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize)
{
    using namespace las_header;
    if (size < 4 || std::memcmp(bytes, "LASF", 4) != 0)
        return "no LAS file signature";
    if (size < kMinSize)
        return "damaged: the header is cut off";
    versionMajor = bytes[24];
    versionMinor = bytes[25];
    if (versionMajor != 1)
        return "not supported: LAS version " + std::to_string(versionMajor) + "." + std::to_string(versionMinor);
    globalEncoding = At<std::uint16_t>(bytes, 6);
    headerSize = At<std::uint16_t>(bytes, 94);
    pointOffset = At<std::uint32_t>(bytes, 96);
    // A header may be longer than its version's; the point data offset lies beyond it.
    if (headerSize < kMinSize || headerSize > fileSize)
        return Text("damaged: bad header size", headerSize);
    if (pointOffset < headerSize || pointOffset > fileSize)
        return Text("damaged: bad offset to the point data", pointOffset);

    const int formatByte = bytes[104];
    // Example: format byte 0x83 has only the upper bit of the two set, so the records are
    // compressed and the format is 3. With 0xC3 both bits are set and the file is refused.
    const int compression = formatByte & kCompressionBits;
    if (compression == kCompressionBits)
        return Text("not supported: point format byte", formatByte) + " (an older compression)";
    compressed = compression != 0;
    format = formatByte & ~kCompressionBits;
    // This limit also guards the table lookup below.
    if (format > kMaxFormat)
        return Text("not supported: point format", format);
    recordLength = At<std::uint16_t>(bytes, 105);
    // Longer records are accepted, since a file may append extra bytes to each point. The smallest
    // length that passes is 20.
    if (recordLength < kMinRecord[static_cast<std::size_t>(format)])
        return Text("damaged: point records too short for their format:", recordLength);

    pointCount = At<std::uint32_t>(bytes, 107);
    for (std::size_t k = 0; k < 3; ++k) {
        scale[k] = At<double>(bytes, kScaleAt + 8 * k);
        offset[k] = At<double>(bytes, kScaleAt + 24 + 8 * k);
        // The bounds come in pairs per axis, maximum first: 179 max x, 187 min x, 195 max y.
        // Scales and offsets are stored as two separate triples instead, with x at 131 and 155.
        max[k] = At<double>(bytes, kBoundsAt + 16 * k);
        min[k] = At<double>(bytes, kBoundsAt + 16 * k + 8);
    }
    // Coordinates are X · scale + offset: a scale or an offset that is not a finite number, or a scale of 0,
    // gives none.
    static const char* const kAxes[3] = {"x", "y", "z"};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!std::isfinite(scale[k]) || scale[k] == 0)
            return "damaged: its header's scale in " + std::string(kAxes[k]) + " is " + Number(scale[k]);
        if (!std::isfinite(offset[k]))
            return "damaged: its header's offset in " + std::string(kAxes[k]) + " is " + Number(offset[k]);
    }
    // The version, the header's stated size and the bytes at hand must all reach the field;
    // otherwise the start stays as it was, 0 in a new header.
    if (versionMinor >= 3 && headerSize >= kSize13 && size >= kSize13)
        waveformStart = At<std::uint64_t>(bytes, 227);
    if (versionMinor >= 4 && headerSize >= kSize14 && size >= kSize14) {
        evlrStart = At<std::uint64_t>(bytes, 235);
        const std::uint64_t count14 = At<std::uint64_t>(bytes, 247);
        // A 64-bit count of 0 leaves the 32-bit count in force.
        if (count14 != 0)
            pointCount = count14;
    }
    return {};
}

std::uint64_t KaLasHeader::RecordsInFile(std::uint64_t fileSize) const
{
    std::uint64_t end = fileSize;
    // A start at or before the point data is ignored, which also covers 0 for none.
    if (evlrStart > pointOffset)
        end = std::min(end, evlrStart);
    // The waveform start limits the points only when the packets lie in this file.
    if ((globalEncoding & las_header::kInternalWaveforms) && waveformStart > pointOffset)
        end = std::min(end, waveformStart);
    // A cut-off last record is not counted. With point data at 375, records of 30 bytes and an end
    // at 3400, 3025 / 30 gives 100.
    return end > pointOffset ? (end - pointOffset) / recordLength : 0;
}

std::size_t KaLasHeader::ColourOffset() const
{
    return las_header::kColourAt[static_cast<std::size_t>(format)];
}

std::size_t KaLasHeader::FormatSize() const
{
    return las_header::kMinRecord[static_cast<std::size_t>(format)];
}

bool KaLasHeader::BoundsValid() const
{
    for (std::size_t k = 0; k < 3; ++k) {
        if (!std::isfinite(min[k]) || !std::isfinite(max[k]) || min[k] > max[k])
            return false;
    }
    return true;
}
