#pragma once
// What the point readers take from the public header block of a LAS 1.0 to 1.4 file (or of a LAZ file,
// whose header is not compressed).

#include <cstddef>
#include <cstdint>
#include <string>

struct KaLasHeader {
    // Bytes of the smallest header (LAS 1.0 to 1.2).
    static constexpr std::size_t kMinSize = 227;
    // Bytes of the largest header the readers look into (LAS 1.4); a longer one holds nothing they read.
    static constexpr std::size_t kMaxReadSize = 375;

    // Fills the header from the file's first min(kMaxReadSize, file size) bytes; returns what makes the file
    // unreadable ("damaged: ..." or "not supported: ..."), empty when nothing.
    std::string Parse(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize);
    // The number of point records that the file's bytes hold after the point data offset: for a LAS file
    // up to the end of the file, or of the point data where extended records or waveforms follow.
    std::uint64_t RecordsInFile(std::uint64_t fileSize) const;
    // The record's offset of red, green and blue (16 bits each), or 0 when the format has none.
    std::size_t ColourOffset() const;
    // The format's record size without extra bytes.
    std::size_t FormatSize() const;
    // The bounds are finite and no minimum lies above its maximum.
    bool BoundsValid() const;

    int versionMajor = 0;
    int versionMinor = 0;
    std::uint16_t headerSize = 0;
    std::uint16_t globalEncoding = 0;
    std::uint32_t pointOffset = 0;
    // Point data record format 0 ... 10, without the compression bits.
    int format = 0;
    // LAZ: the point records are compressed.
    bool compressed = false;
    std::uint16_t recordLength = 0;
    // The 64-bit count of LAS 1.4 where it is set, else the 32-bit one.
    std::uint64_t pointCount = 0;
    double scale[3] = {1, 1, 1};
    double offset[3] = {0, 0, 0};
    // The points' bounds in x, y, z as the header gives them.
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    // Where waveform data (1.3) and extended records (1.4) start; 0 for none.
    std::uint64_t waveformStart = 0;
    std::uint64_t evlrStart = 0;
};
