// Harnesses of the point-cloud files: the own file, the LAS reader, the LAZ reader up to the decoder process
// (its LASzip record, chunk table and chunk headers) and the PTS, XYZ and PLY imports.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Byte of the LAS header whose two high bits mark compressed (LAZ) point records.
constexpr std::size_t kLasFormatByte = 104;

using Import = bool (KaPointCloudContainer::*)(const std::wstring&, KaPointCloudReadResult&);

// The bytes as the file name, read into a container by import.
void ImportFile(const char* name, const std::uint8_t* data, std::size_t size, Import import)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write(name, data, size);
    KaPointCloudContainer clouds;
    KaPointCloudReadResult result;
    (clouds.*import)(workspace.WidePath(name), result);
}

} // namespace

KAVEMO_FUZZ_TARGET(pointcloud_own)
{
    ImportFile("fuzz.kaptc", data, size, &KaPointCloudContainer::Read);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_las)
{
    if (size > kLasFormatByte && (data[kLasFormatByte] & 0xC0) != 0 && (data[kLasFormatByte] & 0xC0) != 0xC0)
        return 0;
    ImportFile("fuzz.las", data, size, &KaPointCloudContainer::ReadLasLazFile);
    return 0;
}

// The LAZ reader plans where the chunks lie and then starts the decoder; with no laz-perf to start it stops
// there.
KAVEMO_FUZZ_TARGET(pointcloud_laz)
{
    if (size <= kLasFormatByte || (data[kLasFormatByte] & 0xC0) != 0x80)
        return 0;
    ::setenv("KAVEMO_NODE_MODULES", "/nonexistent/node_modules", 1);
    ImportFile("fuzz.laz", data, size, &KaPointCloudContainer::ReadLasLazFile);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_pts)
{
    ImportFile("fuzz.pts", data, size, &KaPointCloudContainer::ReadPtsFile);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_xyz)
{
    ImportFile("fuzz.xyz", data, size, &KaPointCloudContainer::ReadXYZFile);
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_ply)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    KaPointCloudContainer clouds;
    clouds.ObsolteReadPlyFile(stream);
    return 0;
}
