#include "core/pointcloud/KaLasHeader.h"

#include "core/pointcloud/KaByteCursor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kMaxFormat = 10;
// Record size and colour offset of point formats 0 ... 10.
constexpr std::array<std::uint16_t, kMaxFormat + 1> kMinRecord = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
constexpr std::array<std::uint8_t, kMaxFormat + 1> kColourAt = {0, 0, 20, 28, 0, 28, 0, 30, 30, 0, 30};

// Header sizes from which the fields of LAS 1.3 and 1.4 are there.
constexpr std::size_t kSize13 = 235;
constexpr std::size_t kSize14 = 375;
// Global encoding bit: waveform data packets are stored in this file.
constexpr std::uint16_t kInternalWaveforms = 2;

std::string TextLasHeader(const char* what, long long value)
{
    return std::string(what) + " " + std::to_string(value);
}

template <KaRecordNumber T>
T AtLasHeader(const unsigned char* bytes, std::size_t offset)
{
    return KaFromLittleEndian<T>(bytes + offset);
}

} // namespace

std::string KaLasHeader::Parse(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize)
{
    if (size < 4 || std::memcmp(bytes, "LASF", 4) != 0)
        return "no LAS file signature";
    if (size < kMinSize)
        return "the header is cut off";
    versionMajor = bytes[24];
    versionMinor = bytes[25];
    if (versionMajor != 1)
        return "unsupported LAS version " + std::to_string(versionMajor) + "." + std::to_string(versionMinor);
    globalEncoding = AtLasHeader<std::uint16_t>(bytes, 6);
    headerSize = AtLasHeader<std::uint16_t>(bytes, 94);
    pointOffset = AtLasHeader<std::uint32_t>(bytes, 96);
    if (headerSize < kMinSize || headerSize > size)
        return TextLasHeader("bad header size", headerSize);
    if (pointOffset < headerSize || pointOffset > fileSize)
        return TextLasHeader("bad offset to the point data", pointOffset);

    const int formatByte = bytes[104];
    const int compression = formatByte & 0xC0;
    if (compression == 0xC0)
        return TextLasHeader("unsupported compressed point format", formatByte);
    compressed = compression != 0;
    format = formatByte & 0x3F;
    if (format > kMaxFormat)
        return TextLasHeader("unsupported point format", format);
    recordLength = AtLasHeader<std::uint16_t>(bytes, 105);
    if (recordLength < kMinRecord[static_cast<std::size_t>(format)])
        return TextLasHeader("point records too short for their format:", recordLength);

    pointCount = AtLasHeader<std::uint32_t>(bytes, 107);
    KaByteCursor numbers(bytes + 131);
    for (double& s : scale)
        s = numbers.Get<double>();
    for (double& o : offset)
        o = numbers.Get<double>();
    if (versionMinor >= 3 && headerSize >= kSize13)
        waveformStart = AtLasHeader<std::uint64_t>(bytes, 227);
    if (versionMinor >= 4 && headerSize >= kSize14) {
        evlrStart = AtLasHeader<std::uint64_t>(bytes, 235);
        const std::uint64_t count14 = AtLasHeader<std::uint64_t>(bytes, 247);
        if (count14 != 0)
            pointCount = count14;
    }
    return {};
}

std::uint64_t KaLasHeader::RecordsInFile(std::uint64_t fileSize) const
{
    std::uint64_t end = fileSize;
    if (evlrStart > pointOffset)
        end = std::min(end, evlrStart);
    if ((globalEncoding & kInternalWaveforms) && waveformStart > pointOffset)
        end = std::min(end, waveformStart);
    return end > pointOffset ? (end - pointOffset) / recordLength : 0;
}

std::size_t KaLasHeader::ColourOffset() const
{
    return kColourAt[static_cast<std::size_t>(format)];
}
