// Harnesses of the point-cloud files: the own file, the LAS reader and the PTS, XYZ and PLY imports. The LAZ
// path hands the file to a decoder process and is left out.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Byte of the LAS header whose two high bits mark compressed (LAZ) point records.
constexpr std::size_t kLasFormatByte = 104;

} // namespace

KAVEMO_FUZZ_TARGET(pointcloud_own)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.kaptc", data, size);
    KaPointCloudContainer clouds;
    KaPointCloudReadResult result;
    clouds.Read(workspace.WidePath("fuzz.kaptc"), result);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_las)
{
    if (size > kLasFormatByte && (data[kLasFormatByte] & 0xC0) != 0 && (data[kLasFormatByte] & 0xC0) != 0xC0)
        return 0;
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.las", data, size);
    KaPointCloudContainer clouds;
    KaPointCloudReadResult result;
    clouds.ReadLasLazFile(workspace.WidePath("fuzz.las"), result);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_pts)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.pts", data, size);
    KaPointCloudContainer clouds;
    KaPointCloudReadResult result;
    clouds.ReadPtsFile(workspace.WidePath("fuzz.pts"), result);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_xyz)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.xyz", data, size);
    KaPointCloudContainer clouds;
    KaPointCloudReadResult result;
    clouds.ReadXYZFile(workspace.WidePath("fuzz.xyz"), result);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_ply)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    KaPointCloudContainer clouds;
    clouds.ObsolteReadPlyFile(stream);
    return 0;
}
