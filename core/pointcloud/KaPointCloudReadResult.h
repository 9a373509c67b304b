#pragma once
// What a point-cloud reader delivers: an error code, the number of points read and the clouds read
// (owned by the container that read them).

#include "core/KasoExport.h"

#include <cstdint>
#include <vector>

class KaPointCloud;

struct KASO_API KaPointCloudReadResult {
    // Error codes; any other value is the system error of opening a PTS or XYZ file (Windows numbering:
    // 2 not found, 5 access denied, 8 out of memory, 206 name too long, 31 any other).
    enum : int {
        NoError = 0,
        NoPathOrReaderFailed = 3,
        InvalidOpenRequest = 4,
    };

    // Appends a cloud that is not null and adds its number of points.
    void Add(KaPointCloud* cloud);

    int error = NoError;
    std::uint32_t points = 0;
    std::vector<KaPointCloud*> clouds;
};
