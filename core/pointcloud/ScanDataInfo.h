#pragma once
// Header record of a scan kept with each point cloud. The library gives meaning only to the four time
// values; every other field is stored, copied and written unchanged. Stored as a 468-byte block.

#include "core/KasoExport.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct KASO_API ScanDataInfo {
    static constexpr std::size_t kBlockSize = 468;

    // Every field 0, except the third triple of doubles: (1, 1, 1).
    ScanDataInfo();

    // Seconds since 1970. The creation time (for an imported file its last write time) and the import
    // start, set together; the two import end times, set together.
    std::int64_t GetCreationTime() const { return times[0]; }
    void SetCreationTime(std::int64_t t) { times[0] = t; }
    // Sets the first and third time value.
    void SetImportStart(std::int64_t t);
    // Sets the second and fourth time value.
    void SetImportEnd(std::int64_t t);

    // The block, field by field, little-endian.
    void Write(unsigned char* block) const;
    void Read(const unsigned char* block);

    bool operator==(const ScanDataInfo& other) const = default;

    std::int32_t value = 0;
    std::array<std::int64_t, 4> times{};
    std::array<double, 2> doubles{};
    std::array<std::array<unsigned char, 16>, 4> fields16{};
    std::array<std::array<double, 3>, 3> triples{};
    std::array<unsigned char, 16> field16{};
    std::array<std::array<char, 30>, 3> texts{};
    std::array<unsigned char, 8> field8{};
    std::array<unsigned char, 16> field16b{};
    std::array<char, 30> text4{};
    std::array<unsigned char, 40> field40{};
    std::array<unsigned char, 80> field80{};
};
