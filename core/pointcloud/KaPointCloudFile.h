#pragma once
// The library's own binary point-cloud file (".kaptc"), little-endian without padding: a header (magic,
// version 2, number of clouds), then per cloud its marker, 60-byte UTF-8 name, flag word, scan block,
// number of points and 58-byte point records.

#include "core/pointcloud/KaPointCloudList.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KaFileBuffMemoryMap;

class KaPointCloudFile {
public:
    static constexpr std::uint32_t kMagic = 0xBABEF00Du;
    static constexpr std::uint32_t kVersion = 2;
    static constexpr std::uint32_t kCloudMarker = 0xBABEBEEBu;
    static constexpr std::uint32_t kScanMarker = 0xCEFFCEFFu;
    static constexpr std::uint32_t kPointMarker = 0xBABEBABEu;
    static constexpr std::size_t kNameSize = 60;
    static constexpr std::size_t kPointSize = 58;

    enum class CloudRead {
        Accepted,
        // Well formed, but without points: the next cloud follows.
        Rejected,
        // Nothing after it can be read.
        Corrupt,
    };

    // Writes the clouds in list order beside the target, which the file replaces once it is complete.
    // False when it cannot be created or a write fails; the target is then unchanged.
    static bool Write(const KaPointCloudList& clouds, const std::wstring& path);

    // Reads the next cloud record from the file into cloud (name, flag word, scan block, points). A bad
    // marker or running out of memory are logged (level 1) and make the file corrupt; a bad point marker
    // or the end of the file end the cloud's points.
    static CloudRead ReadCloud(KaFileBuffMemoryMap& file, KaPointCloud& cloud);

    // The name's UTF-8 cut to at most 59 bytes at a character boundary.
    static std::string StoredName(const std::wstring& name);
};
