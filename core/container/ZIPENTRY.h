#pragma once
// What the archive tells about one item.

#include <cstdint>
#include <ctime>
#include <string>

struct ZIPENTRY {
    int index = -1;
    std::wstring name;
    std::uint32_t attributes = 0;
    std::time_t accessTime = 0;
    std::time_t creationTime = 0;
    std::time_t modificationTime = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    // CRC-32 of the uncompressed bytes, as the archive's directory gives it.
    std::uint32_t crc = 0;
};
