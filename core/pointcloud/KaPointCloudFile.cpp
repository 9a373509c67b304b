/*
 * Writes a list of clouds to the container's own binary format and reads it back one cloud at a
 * time. Write puts out the file header and then, for each cloud, a marker, the name, flags, scan
 * data, point count and point records. ReadCloud expects the file to stand just behind the header
 * or the previous cloud, since the header is read by its caller. The two sides repeat the same
 * field order by hand, so a change to one needs the same change in the other.
 */
#include "core/pointcloud/KaPointCloudFile.h"

#include "core/container/KaLittleEndian.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/pointcloud/KaByteCursor.h"
#include "core/pointcloud/KaFileBuffMemoryMap.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"
#include "platform/AsideFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kFlushSize = 1 << 20;
constexpr std::uint64_t kBytesPerPointInMemory = sizeof(KaScanPoint3d);

// Bytes collected for the file and written in large pieces.
class FileBytes {
public:
    // The extra 1024 bytes take the record that carries the buffer past the flush size, so it need
    // not grow while points are written.
    explicit FileBytes(kaplat::AsideFile& file) : m_file(file) { m_bytes.reserve(kFlushSize + 1024); }

    template <KaRecordNumber T>
    void Put(T value)
    {
        // Numbers go out in little-endian order whatever the byte order of the machine, so files
        // can be exchanged.
        const auto bytes = KaToLittleEndian(value);
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    void PutBytes(const void* data, std::size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + n);
    }
    void Flush(bool always)
    {
        if (!always && m_bytes.size() < kFlushSize)
            return;
        // The write stands before m_ok in the condition, so it is attempted even after a failure,
        // while one failure keeps m_ok false for good.
        m_ok = m_file.Write(m_bytes.data(), m_bytes.size()) && m_ok;
        m_bytes.clear();
    }
    bool Ok() const { return m_ok; }

private:
    kaplat::AsideFile& m_file;
    std::vector<unsigned char> m_bytes;
    bool m_ok = true;
};

// One record takes 58 bytes: 4 for the marker, 24 for the position, 24 for the six floats, 1 each
// for measurements and flags and 4 for the colour. GetPoint reads them in the same order.
void PutPoint(FileBytes& out, const KaScanPoint3d& p)
{
    out.Put(KaPointCloudFile::kPointMarker);
    out.Put(p.x);
    out.Put(p.y);
    out.Put(p.z);
    out.Put(p.sx);
    out.Put(p.sy);
    out.Put(p.sz);
    out.Put(p.nx);
    out.Put(p.ny);
    out.Put(p.nz);
    // Only the low 8 bits are stored, so 300 measurements would come back as 44.
    out.Put(static_cast<std::uint8_t>(p.GetNbrMeasurements()));
    out.Put(static_cast<std::uint8_t>(p.GetFlags()));
    out.Put(p.GetColorWord());
}

// The point record after its marker.
KaScanPoint3d GetPoint(const unsigned char* record)
{
    // Skips the 4 marker bytes, which the caller has already compared.
    KaByteCursor in(record + 4);
    // Read into separate variables because C++ leaves the order of evaluating arguments open;
    // calls inside the constructor's brackets could swap the coordinates.
    const double x = in.Get<double>();
    const double y = in.Get<double>();
    const double z = in.Get<double>();
    KaScanPoint3d p(x, y, z, 0);
    p.sx = in.Get<float>();
    p.sy = in.Get<float>();
    p.sz = in.Get<float>();
    p.nx = in.Get<float>();
    p.ny = in.Get<float>();
    p.nz = in.Get<float>();
    p.SetNbrMeasurements(in.Get<std::uint8_t>());
    p.SetFlags(in.Get<std::uint8_t>());
    const std::uint32_t color = in.Get<std::uint32_t>();
    p.SetColorWord(color);
    // The false colour is not in the file and starts out equal to the stored colour.
    p.SetFalseColor(color);
    return p;
}

template <KaRecordNumber T>
bool ReadNumber(KaFileBuffMemoryMap& file, T& value)
{
    unsigned char bytes[sizeof(T)];
    // On a short read value keeps what it had.
    if (!file.Read(bytes, sizeof bytes))
        return false;
    value = KaFromLittleEndian<T>(bytes);
    return true;
}

void LogCorrupt(const KaFileBuffMemoryMap& file, std::uint64_t position)
{
    const double size = static_cast<double>(file.GetFileSize());
    KaApplicationLogger::Log(1, L"Pointcloud file %ls corrupt, file position %llu, size %llu, %.2f %%",
                             file.GetPath().c_str(), static_cast<unsigned long long>(position),
                             static_cast<unsigned long long>(file.GetFileSize()),
                             size > 0 ? 100.0 * static_cast<double>(position) / size : 0.0);
}

} // namespace

std::string KaPointCloudFile::StoredName(const std::wstring& name)
{
    std::string utf8 = wstring2string(name);
    // One byte of the field is kept free for the terminating zero.
    std::size_t length = std::min(utf8.size(), kNameSize - 1);
    // Back off over continuation bytes, so that no character is cut in half.
    if (length < utf8.size()) {
        // Looks at the first byte that is cut off. If the limit falls between the two bytes of an
        // é (C3 A9), that byte is A9, so length moves back by one and the whole character is
        // dropped.
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    utf8.resize(length);
    return utf8;
}

bool KaPointCloudFile::Write(const KaPointCloudList& clouds, const std::wstring& path)
{
    kaplat::AsideFile file(KaToNativePath(path));
    if (!file.IsOpen())
        return false;
    FileBytes out(file);
    out.Put(kMagic);
    out.Put(kVersion);
    out.Put(static_cast<std::uint32_t>(clouds.Count()));
    for (const KaPointCloud* cloud = clouds.First(); cloud; cloud = cloud->NextConst()) {
        // The format has 32 bits for the point count. Returning before Commit means that the new
        // file is not put in place.
        if (cloud->Size() > std::numeric_limits<std::uint32_t>::max())
            return false;
        out.Put(kCloudMarker);
        // Filled with zeros so that the field has a fixed size and the bytes behind a short name
        // are defined.
        char name[kNameSize] = {};
        const std::string stored = StoredName(cloud->GetName());
        std::memcpy(name, stored.data(), stored.size());
        out.PutBytes(name, sizeof name);
        out.Put(static_cast<std::uint32_t>(cloud->GetFlag()));
        out.Put(kScanMarker);
        unsigned char block[ScanDataInfo::kBlockSize];
        cloud->GetScanDataInfo().Write(block);
        out.PutBytes(block, sizeof block);
        out.Put(static_cast<std::uint32_t>(cloud->Size()));
        for (const KaScanPoint3d& p : cloud->Points()) {
            PutPoint(out, p);
            out.Flush(false);
        }
    }
    out.Flush(true);
    // Commit runs only when no write has failed, so an incomplete file does not replace the old
    // one.
    return out.Ok() && file.Commit();
}

// Accepted means a cloud with points, Rejected one without, after which the caller may read on.
// Corrupt means that the position in the file no longer leads to a next cloud or that memory ran
// out, and the caller stops.
KaPointCloudFile::CloudRead KaPointCloudFile::ReadCloud(KaFileBuffMemoryMap& file, KaPointCloud& cloud)
{
    const std::uint64_t start = file.Tell();
    std::uint32_t marker = 0;
    if (!ReadNumber(file, marker) || marker != kCloudMarker) {
        LogCorrupt(file, start);
        return CloudRead::Corrupt;
    }
    char name[kNameSize];
    std::uint32_t flags = 0;
    std::uint32_t scanMarker = 0;
    unsigned char block[ScanDataInfo::kBlockSize];
    std::uint32_t count = 0;
    if (!file.Read(name, sizeof name) || !ReadNumber(file, flags) || !ReadNumber(file, scanMarker)
        || !file.Read(block, sizeof block) || !ReadNumber(file, count)) {
        LogCorrupt(file, file.Tell());
        return CloudRead::Corrupt;
    }
    // strnlen stops at the end of the field, so a name without a terminating zero does not read
    // beyond it.
    cloud.SetName(string2wstring(std::string(name, strnlen(name, sizeof name))));
    // Clears the flags a new cloud starts with, so that only the stored ones remain.
    cloud.ClearFlag(~0);
    cloud.SetFlag(static_cast<int>(flags));
    cloud.GetScanDataInfo().Read(block);

    try {
        // No more points than the rest of the file holds.
        cloud.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, file.Remaining() / kPointSize)));
        KaScanPointArray& points = cloud.Points();
        unsigned char record[kPointSize];
        // A short or wrongly marked record ends the loop, and the points before it are kept. The
        // cloud is still accepted if there was at least one.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!file.Read(record, sizeof record) || KaFromLittleEndian<std::uint32_t>(record) != kPointMarker)
                break;
            points.push_back(GetPoint(record));
        }
    } catch (const std::bad_alloc&) {
        KaApplicationLogger::Log(1, L"KaPointCloud::Read #Points %u, RAM: %llu MB", count,
                                 static_cast<unsigned long long>(count * kBytesPerPointInMemory >> 20));
        // Gives the memory back at once, as the caller goes on working with the clouds read
        // before.
        cloud.Points().clear();
        cloud.Points().shrink_to_fit();
        return CloudRead::Corrupt;
    } catch (const std::length_error&) {
        LogCorrupt(file, file.Tell());
        return CloudRead::Corrupt;
    }
    if (cloud.Size() == 0)
        return CloudRead::Rejected;
    cloud.CalcCenterAndBoundingBox(false);
    return CloudRead::Accepted;
}
