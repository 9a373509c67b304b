// The file operations of the point-cloud container: its own file and the imports.

#include "core/pointcloud/KaPointCloudContainer.h"

#include "core/container/KaLittleEndian.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaProfiler.h"
#include "core/pointcloud/KaFileBuffMemoryMap.h"
#include "core/pointcloud/KaLasReader.h"
#include "core/pointcloud/KaPlyReader.h"
#include "core/pointcloud/KaPointCloudFile.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/pointcloud/KaPtsReader.h"
#include "core/pointcloud/KaTextLines.h"
#include "core/pointcloud/KaXyzReader.h"
#include "core/util/KaPath.h"

#include <cerrno>
#include <functional>
#include <istream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Text is read in pieces of 1 MiB, so a large file is never held in memory as a whole by the
// sources below.
constexpr std::size_t kStreamPiece = 1 << 20;
// What a stream of unknown length is taken to hold when room is made for points.
constexpr std::uint64_t kUnknownStreamBytes = 64u << 20;

// Windows error codes of the system error of opening a file.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNotEnoughMemory = 8;
constexpr int kGeneralFailure = 31;
constexpr int kNameTooLong = 206;

// Turns an errno value into the Windows code that the read result carries, so callers see the same
// numbers on each platform. A path that runs through something that is not a folder (ENOTDIR)
// counts as not found, and a value without a case of its own, such as ELOOP, becomes 31.
int OpenErrorCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kFileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    // A pipe, socket or device (KaFileBuffMemoryMap).
    case EINVAL:
        return kAccessDenied;
    case ENOMEM:
        return kNotEnoughMemory;
    case ENAMETOOLONG:
        return kNameTooLong;
    default:
        return kGeneralFailure;
    }
}

// The file's text in pieces read into buffer.
KaTextLines::Source FileSource(KaFileBuffMemoryMap& file, std::string& buffer)
{
    // Both captures are references, so file and buffer must outlive the KaTextLines that holds
    // this source. The view returned points into buffer and is overwritten by the next call.
    return [&file, &buffer]() -> std::string_view {
        buffer.resize(kStreamPiece);
        return {buffer.data(), file.ReadSome(buffer.data(), buffer.size())};
    };
}

KaTextLines::Source StreamSource(std::istream& stream, std::string& buffer)
{
    return [&stream, &buffer]() -> std::string_view {
        buffer.resize(kStreamPiece);
        // The last, short read sets the stream's fail bit, but gcount still tells how much
        // arrived. A stream of 1.5 MiB yields 1048576 bytes, then 524288, then an empty view.
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        return {buffer.data(), static_cast<std::size_t>(stream.gcount())};
    };
}

// The bytes from the stream's position to its end, when it can be positioned.
std::uint64_t BytesLeft(std::istream& stream)
{
    const std::istream::pos_type here = stream.tellg();
    if (here == std::istream::pos_type(-1))
        return kUnknownStreamBytes;
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    // Clears the error bits a failed seek to the end may have left, as they would keep the next
    // seekg from going back to the start position.
    stream.clear();
    stream.seekg(here);
    // From position 100 with the end at 1000 this gives 900. When the end could not be found, end
    // is -1 and the result is 0.
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

void LogOutOfMemory(const std::wstring& path, std::size_t points)
{
    KaApplicationLogger::Log(1, L"Pointcloud %ls: out of memory after %zu points", path.c_str(), points);
}

} // namespace

KaPointCloud* KaPointCloudContainer::AddImportCloud(const std::wstring& path, std::int64_t lastWrite)
{
    KaPointCloud* cloud = AddCloud();
    cloud->SetName(KaGetFilename(path));
    // Replaces the current time that AddCloud() has just set.
    cloud->GetScanDataInfo().SetCreationTime(lastWrite);
    return cloud;
}

int KaPointCloudContainer::Write(const std::wstring& path)
{
    if (!KaPointCloudFile::Write(m_clouds, path))
        return 0;
    // Reached only after a successful write; a failed one leaves the counter alone, so the
    // container still counts as changed.
    m_changes = 0;
    return 1;
}

int KaPointCloudContainer::Write(const wchar_t* path)
{
    return path ? Write(std::wstring(path)) : 0;
}

bool KaPointCloudContainer::Read(const std::wstring& path, KaPointCloudReadResult& result)
{
    KaFileBuffMemoryMap file(path);
    if (file.GetState() != KaFileBuffMemoryMap::Ready)
        return false;
    // Three little-endian 32-bit numbers: the magic at byte 0, the version at 4 and the number of
    // clouds at 8. They are checked before a cloud is added, so a foreign file leaves the
    // container as it was.
    unsigned char header[12];
    if (!file.Read(header, sizeof header))
        return false;
    if (KaFromLittleEndian<std::uint32_t>(header) != KaPointCloudFile::kMagic
        || KaFromLittleEndian<std::uint32_t>(header + 4) < KaPointCloudFile::kVersion)
        return false;
    const std::uint32_t count = KaFromLittleEndian<std::uint32_t>(header + 8);
    try {
        // The count from the file only limits the loop; if it is larger than what the file holds,
        // the first cloud that cannot be read ends it. An empty cloud is dropped and reading goes
        // on: of three clouds with the second empty, the first and third are kept.
        for (std::uint32_t i = 0; i < count; ++i) {
            KaPointCloud* cloud = AddCloud();
            const KaPointCloudFile::CloudRead read = KaPointCloudFile::ReadCloud(file, *cloud);
            if (read == KaPointCloudFile::CloudRead::Accepted) {
                result.Add(cloud);
                continue;
            }
            Delete(cloud);
            if (read == KaPointCloudFile::CloudRead::Corrupt)
                break;
        }
    } catch (const std::bad_alloc&) {
        LogOutOfMemory(path, Size());
    }
    // AddCloud and Delete have counted each cloud read as a change, so the reset has to come after
    // the loop.
    m_changes = 0;
    m_clouds.Renumber(1, nullptr, 1);
    UpdateCenterAndBox(nullptr);
    return !m_clouds.IsEmpty();
}

bool KaPointCloudContainer::Read(const wchar_t* path, KaPointCloudReadResult& result)
{
    return path ? Read(std::wstring(path), result) : false;
}

// The common frame of the text imports: it opens the file, adds the cloud, lets read fill it and
// then either joins it into the container or removes it. The result receives the cloud only on
// success and an error code only on failure.
bool KaPointCloudContainer::ImportText(const std::wstring& path, KaPointCloudReadResult& result,
                                       const std::function<void(KaTextLines&, KaPointCloud&, std::uint64_t)>& read)
{
    KaFileBuffMemoryMap file(path, false);
    // Only a failed open ends the import here, whereas Read insists on the state Ready.
    if (file.GetState() == KaFileBuffMemoryMap::OpenFailed) {
        KaApplicationLogger::Log(1, L"Pointcloud %ls: cannot be opened: %hs", path.c_str(),
                                 file.GetOpenProblem().c_str());
        result.error = OpenErrorCode(file.GetOpenError());
        return false;
    }
    KaPointCloud* cloud = nullptr;
    try {
        cloud = AddImportCloud(path, file.GetLastWriteTime());
        // Declared before lines so that it is destroyed after it, as the source inside lines
        // refers to this buffer.
        std::string buffer;
        KaTextLines lines(FileSource(file, buffer));
        read(lines, *cloud, file.GetFileSize());
    } catch (const std::exception&) {
        LogOutOfMemory(path, cloud ? cloud->Size() : 0);
        Delete(cloud);
        result.error = kNotEnoughMemory;
        return false;
    }
    // UpdateCenterAndBox takes the cloud's box as it is, so the cloud has to be calculated first.
    cloud->CalcCenterAndBoundingBox(false);
    UpdateCenterAndBox(cloud);
    result.Add(cloud);
    return true;
}

bool KaPointCloudContainer::ReadPtsFile(const std::wstring& path, KaPointCloudReadResult& result)
{
    const KaProfiler profiler("ReadPTS fp");
    return ImportText(path, result, [](KaTextLines& lines, KaPointCloud& cloud, std::uint64_t size) {
        KaPtsReader reader(size);
        reader.Read(lines, cloud);
        // Known only once the reader has gone through the lines, so this must follow Read.
        if (!reader.HadColour())
            cloud.SetNoColor(1);
    });
}

bool KaPointCloudContainer::ReadPtsFile(const wchar_t* path, KaPointCloudReadResult& result)
{
    // Checked here because a std::wstring must not be constructed from a null pointer.
    if (!path) {
        result.error = KaPointCloudReadResult::NoPathOrReaderFailed;
        return false;
    }
    return ReadPtsFile(std::wstring(path), result);
}

bool KaPointCloudContainer::ReadXYZFile(const std::wstring& path, KaPointCloudReadResult& result)
{
    return ImportText(path, result, [](KaTextLines& lines, KaPointCloud& cloud, std::uint64_t size) {
        KaXyzReader(size).Read(lines, cloud);
    });
}

bool KaPointCloudContainer::ReadXYZFile(const wchar_t* path, KaPointCloudReadResult& result)
{
    if (!path) {
        result.error = KaPointCloudReadResult::NoPathOrReaderFailed;
        return false;
    }
    return ReadXYZFile(std::wstring(path), result);
}

KaPointCloud* KaPointCloudContainer::ObsolteReadPlyFile(std::istream& stream)
{
    if (!stream)
        return nullptr;
    KaPointCloud* cloud = nullptr;
    try {
        // A stream has no path, so the cloud gets neither a file name nor a file date and keeps
        // the current time as its creation time.
        cloud = AddCloud();
        std::string buffer;
        KaTextLines lines(StreamSource(stream, buffer));
        // BytesLeft puts the stream back to where it was, so measuring it takes nothing away from
        // the reader.
        KaPlyReader(BytesLeft(stream)).Read(lines, *cloud);
    } catch (const std::exception&) {
        LogOutOfMemory(L"PLY", cloud ? cloud->Size() : 0);
        Delete(cloud);
        return nullptr;
    }
    cloud->CalcCenterAndBoundingBox(false);
    UpdateCenterAndBox(cloud);
    return cloud;
}

bool KaPointCloudContainer::ReadLasLazFile(const std::wstring& path, KaPointCloudReadResult& result)
{
    if (path.empty()) {
        result.error = KaPointCloudReadResult::InvalidOpenRequest;
        return false;
    }
    KaLasReader reader(path);
    // The file is opened before a cloud is added, so one that cannot be opened leaves the list and
    // the change counter untouched.
    if (reader.Open() != KaLasReader::OpenResult::Opened) {
        KaApplicationLogger::Log(1, L"Pointcloud %ls: %hs", path.c_str(), reader.Error().c_str());
        result.error = KaPointCloudReadResult::NoPathOrReaderFailed;
        return false;
    }
    KaPointCloud* cloud = nullptr;
    // Stays false when points are missing; reader.Error() then holds the reason for the log.
    bool whole = false;
    try {
        cloud = AddImportCloud(path, reader.GetLastWriteTime());
        whole = reader.ReadPoints(*cloud);
    } catch (const std::exception&) {
        LogOutOfMemory(path, cloud ? cloud->Size() : 0);
        Delete(cloud);
        result.error = kNotEnoughMemory;
        return false;
    }
    if (!whole)
        KaApplicationLogger::Log(1, L"Pointcloud %ls: %hs", path.c_str(), reader.Error().c_str());
    if (const std::uint64_t outside = reader.OutsideBounds(); outside > 0)
        KaApplicationLogger::Log(2, L"Pointcloud %ls: %llu %ls outside the bounds its header gives, and kept",
                                 path.c_str(), static_cast<unsigned long long>(outside),
                                 outside == 1 ? L"point lies" : L"points lie");
    // A damaged file can still deliver a cloud. If 400 of 1000 points could be read, the error is
    // set and the function returns false, yet the cloud stays in the container and is added to the
    // result. Callers therefore have to look at the result even after false.
    if (!whole) {
        result.error = KaPointCloudReadResult::NoPathOrReaderFailed;
        // A failed import that kept no point leaves nothing behind.
        if (cloud->Size() == 0) {
            Delete(cloud);
            return false;
        }
    }
    if (reader.Header().ColourOffset() == 0)
        cloud->SetNoColor(1);
    result.Add(cloud);
    // Passing null recalculates every cloud, including the new one, whose box has not been
    // calculated in this function.
    UpdateCenterAndBox(nullptr);
    return whole;
}

bool KaPointCloudContainer::ReadLasLazFile(const wchar_t* path, KaPointCloudReadResult& result)
{
    if (!path) {
        result.error = KaPointCloudReadResult::NoPathOrReaderFailed;
        return false;
    }
    return ReadLasLazFile(std::wstring(path), result);
}
