// Harnesses of the point-cloud files: the own file, the LAS reader, the LAZ reader up to the decoder process
// (its LASzip record, chunk table and chunk headers) and the PTS, XYZ and PLY imports. The text imports read
// the input's bytes from memory through the line reader the file imports use.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/pointcloud/KaPlyReader.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/pointcloud/KaPtsReader.h"
#include "core/pointcloud/KaTextLines.h"
#include "core/pointcloud/KaXyzReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

// Byte of the LAS header whose two high bits mark compressed (LAZ) point records.
constexpr std::size_t kLasFormatByte = 104;
// The text comes in pieces this long, so that lines span pieces as they do in a file.
constexpr std::size_t kTextPiece = 64;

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

// The bytes as a text import into a new cloud of a container, as the container imports a text file: read
// takes the lines, the cloud and the byte count, and may throw when memory runs out.
template <class Read>
void ImportText(const std::uint8_t* data, std::size_t size, Read read)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t offset = 0;
    KaTextLines lines([&]() {
        const std::string_view piece = text.substr(offset, kTextPiece);
        offset += piece.size();
        return piece;
    });
    KaPointCloudContainer clouds;
    KaPointCloud* cloud = clouds.AddCloud();
    try {
        read(lines, *cloud, size);
    } catch (const std::exception&) {
        clouds.Delete(cloud);
        return;
    }
    cloud->CalcCenterAndBoundingBox(false);
    clouds.UpdateCenterAndBox(cloud);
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
    ImportText(data, size, [](KaTextLines& lines, KaPointCloud& cloud, std::uint64_t bytes) {
        KaPtsReader reader(bytes);
        reader.Read(lines, cloud);
        if (!reader.HadColour())
            cloud.SetNoColor(1);
    });
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_xyz)
{
    ImportText(data, size, [](KaTextLines& lines, KaPointCloud& cloud, std::uint64_t bytes) {
        KaXyzReader(bytes).Read(lines, cloud);
    });
    return 0;
}

KAVEMO_FUZZ_TARGET(pointcloud_ply)
{
    ImportText(data, size, [](KaTextLines& lines, KaPointCloud& cloud, std::uint64_t bytes) {
        KaPlyReader(bytes).Read(lines, cloud);
    });
    return 0;
}
