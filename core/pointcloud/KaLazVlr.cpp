/*
 * Finds the LASzip record by stepping through the variable length records behind the LAS header,
 * then checks its compressor, coder, chunk size and item list in turn. The first value that does
 * not fit ends the reading with a message, so the members are complete only when the returned text
 * is empty. The items are checked against a list built from the point format and record length,
 * which the record must match entry by entry.
 */
#include "core/pointcloud/KaLazVlr.h"

#include "core/container/KaLittleEndian.h"

#include <cstring>
#include <vector>

namespace laz_vlr {
namespace {

// Offsets within a record, except kVlrCountAt, which counts from the start of the file.
constexpr std::size_t kVlrHeaderSize = 54;
constexpr std::size_t kUserIdAt = 2;
constexpr std::size_t kUserIdSize = 16;
constexpr std::size_t kRecordIdAt = 18;
constexpr std::size_t kLengthAt = 20;
constexpr std::size_t kVlrCountAt = 100;
constexpr char kUserId[] = "laszip encoded";
constexpr std::uint16_t kRecordId = 22204;

// Fields of the record's data.
constexpr std::size_t kCompressorAt = 0;
constexpr std::size_t kCoderAt = 2;
constexpr std::size_t kChunkSizeAt = 12;
constexpr std::size_t kItemCountAt = 32;
constexpr std::size_t kItemsAt = 34;
constexpr std::size_t kItemSize = 6;

enum Compressor : std::uint16_t { None = 0, Pointwise = 1, PointwiseChunked = 2, LayeredChunked = 3 };
constexpr std::uint16_t kArithmeticCoder = 0;

// Numbers as stored in the record and compared with its bytes, so they cannot be renumbered.
enum ItemType : std::uint16_t {
    Byte = 0,
    Point10 = 6,
    GpsTime11 = 7,
    Rgb12 = 8,
    Point14 = 10,
    Rgb14 = 11,
    RgbNir14 = 12,
    Byte14 = 14,
};

struct Item {
    std::uint16_t type;
    std::uint16_t size;
};

// Bytes of point formats 0 ... 10 without extra bytes.
constexpr std::uint16_t kFormatSize[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
// Layers of a layered chunk per item: x, y and returns, z, classification, flags, intensity, scan angle, user
// data, point source, GPS time; red, green and blue; those and near infrared.
constexpr std::size_t kPoint14Layers = 9;
constexpr std::size_t kRgbNir14Layers = 2;

// The items laz-perf compresses a point format with, and the version of their coding.
std::vector<Item> ExpectedItems(int format, std::uint16_t extraBytes)
{
    // The order matters, since Read compares position by position. Format 3 with 4 extra bytes
    // gives Point10, GpsTime11, Rgb12 and Byte: 20 + 8 + 6 + 4 = 38 bytes, the whole record
    // length.
    std::vector<Item> items;
    if (format <= 3) {
        items.push_back({Point10, 20});
        if (format == 1 || format == 3)
            items.push_back({GpsTime11, 8});
        if (format >= 2)
            items.push_back({Rgb12, 6});
        if (extraBytes)
            items.push_back({Byte, extraBytes});
    } else {
        // Point14 already holds the GPS time, so no separate time item follows.
        items.push_back({Point14, 30});
        if (format == 7)
            items.push_back({Rgb14, 6});
        if (format == 8)
            items.push_back({RgbNir14, 8});
        if (extraBytes)
            items.push_back({Byte14, extraBytes});
    }
    return items;
}

} // namespace
} // namespace laz_vlr

std::string KaLazVlr::Read(const unsigned char* file, std::size_t size, const KaLasHeader& header)
{
    using namespace laz_vlr;
    // Fewer than 104 bytes cannot hold the count; 0 records then lead to the message that there is
    // no LASzip record.
    const std::uint32_t vlrs = size >= kVlrCountAt + 4 ? KaFromLittleEndian<std::uint32_t>(file + kVlrCountAt) : 0;
    std::size_t at = header.headerSize;
    bool found = false;
    // Only the 54 header bytes are checked against size here. Each step advances by at least that
    // much, so even a huge count ends with the file.
    for (std::uint32_t i = 0; i < vlrs && at + kVlrHeaderSize <= size; ++i) {
        const std::size_t length = KaFromLittleEndian<std::uint16_t>(file + at + kLengthAt);
        // Compares 15 bytes, the closing zero included, so a longer user id with the same
        // beginning does not match.
        if (std::memcmp(file + at + kUserIdAt, kUserId, sizeof kUserId) == 0
            && KaFromLittleEndian<std::uint16_t>(file + at + kRecordIdAt) == kRecordId) {
            found = true;
            recordAt = at;
            recordSize = kVlrHeaderSize + length;
            break;
        }
        at += kVlrHeaderSize + length;
    }
    if (!found)
        return "damaged: it has no LASzip record";
    // Walks again from the first record, because the search stopped at the LASzip record and
    // others may follow it.
    recordsEnd = header.headerSize;
    for (std::uint32_t i = 0; i < vlrs && recordsEnd + kVlrHeaderSize <= size; ++i)
        recordsEnd += kVlrHeaderSize + KaFromLittleEndian<std::uint16_t>(file + recordsEnd + kLengthAt);
    const std::size_t length = recordSize - kVlrHeaderSize;
    const unsigned char* data = file + recordAt + kVlrHeaderSize;
    // Once this passes, the 34 fixed bytes of the data can be read; the items behind them are
    // checked when their count is known.
    if (recordAt + recordSize > size || length < kItemsAt)
        return "damaged: its LASzip record is cut off";

    const int format = header.format;
    if (format == 4 || format == 5 || format == 9 || format == 10)
        return "not supported: LAZ of point format " + std::to_string(format) + " (with waveform packets)";
    const std::uint16_t compressor = KaFromLittleEndian<std::uint16_t>(data + kCompressorAt);
    if (compressor == None || compressor == Pointwise)
        return "not supported: LAZ compressed without chunks (LASzip 1)";
    if (compressor > LayeredChunked)
        return "not supported: LAZ compressor " + std::to_string(compressor);
    const std::uint16_t coder = KaFromLittleEndian<std::uint16_t>(data + kCoderAt);
    if (coder != kArithmeticCoder)
        return "not supported: LAZ coder " + std::to_string(coder);
    layered = compressor == LayeredChunked;
    if (layered != (format >= 6))
        return "not supported: LAZ of point format " + std::to_string(format) + " with compressor "
               + std::to_string(compressor);
    chunkSize = KaFromLittleEndian<std::uint32_t>(data + kChunkSizeAt);
    // A position in the file, not in the record: a record at 375 has it at 375 + 54 + 12 = 441.
    chunkSizeAt = recordAt + kVlrHeaderSize + kChunkSizeAt;
    if (chunkSize == 0)
        return "damaged: its LASzip record gives chunks of 0 points";

    const std::size_t count = KaFromLittleEndian<std::uint16_t>(data + kItemCountAt);
    // Four items need 34 + 4 * 6 = 58 bytes of data.
    if (kItemsAt + count * kItemSize > length)
        return "damaged: its LASzip record is cut off";
    const std::uint16_t extraBytes = static_cast<std::uint16_t>(header.recordLength - kFormatSize[format]);
    const std::vector<Item> expected = ExpectedItems(format, extraBytes);
    const std::uint16_t version = layered ? 3 : 2;
    // Equal counts keep expected[i] in range in the loop below.
    if (count != expected.size())
        return "damaged: its LASzip record lists " + std::to_string(count) + " items for point format "
               + std::to_string(format);
    layers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* item = data + kItemsAt + i * kItemSize;
        const std::uint16_t type = KaFromLittleEndian<std::uint16_t>(item);
        const std::uint16_t itemSize = KaFromLittleEndian<std::uint16_t>(item + 2);
        const std::uint16_t itemVersion = KaFromLittleEndian<std::uint16_t>(item + 4);
        if (type != expected[i].type || itemSize != expected[i].size)
            return "damaged: its LASzip record lists items that do not fit point format " + std::to_string(format);
        if (itemVersion != version)
            return "not supported: LAZ items of version " + std::to_string(itemVersion);
        // Extra bytes have one layer each: format 8 with 3 of them has 9 + 2 + 3 = 14 layers.
        layers += type == Point14 ? kPoint14Layers : type == RgbNir14 ? kRgbNir14Layers : type == Byte14 ? itemSize : 1;
    }
    return {};
}
