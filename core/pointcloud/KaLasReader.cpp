/*
 * Opens a LAS or LAZ file, then appends its points to a cloud. Open parses the header into
 * m_header; for a compressed file OpenLaz goes on to fill m_vlr, m_layout and m_laz in that order,
 * since each needs the ones before it. ReadPoints relies on them, so it comes after an Open that
 * returned Opened. Bytes read here pass through BytesAt, which hides whether the file is mapped.
 * Failures leave their text in m_error, and CountOutside leaves its result in m_outside.
 */
#include "core/pointcloud/KaLasReader.h"

#include "core/container/KaLittleEndian.h"
#include "core/pointcloud/KaLasPointDecoder.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaPrefault.h"
#include "core/util/KaFileAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace las_reader {
namespace {

// Records decoded from the file per step when it is not mapped.
constexpr std::size_t kStepBytes = 1 << 20;
// Header fields of the small LAZ files the decoder makes of each task.
constexpr std::size_t kVersionMinorAt = 25;
// Byte positions within the LAS public header, whose fields DecoderJob overwrites in its own copy.
constexpr std::size_t kVlrCountAt = 100;
constexpr std::size_t kLegacyCountAt = 107;
constexpr std::size_t kEvlrStartAt = 235;
constexpr std::size_t kEvlrCountAt = 243;
constexpr std::size_t kCount14At = 247;
// A 235-byte header ends exactly where kEvlrStartAt begins, so the fields from there on exist only
// in a longer one.
constexpr std::size_t kSize13 = 235;
constexpr std::size_t kSize14 = 375;
// Bytes a point of a LAZ file is taken to take at least, when room is made ahead.
constexpr std::uint64_t kBytesPerPointAtLeast = 2;
// Bounds are taken to hold a coordinate this close, relative to its size, besides one step of the scale.
constexpr double kRelativeTolerance = 1e-9;
#ifdef _OPENMP
// Arrays from this size on are counted on all processors.
constexpr std::size_t kParallelPoints = 1 << 16;
#endif

std::string Count(std::uint64_t n)
{
    return std::to_string(n);
}

} // namespace
} // namespace las_reader

KaLasReader::OpenResult KaLasReader::Open()
{
    if (m_file.GetState() == KaFileBuffMemoryMap::OpenFailed) {
        m_error = "cannot be opened: " + m_file.GetOpenProblem();
        return OpenResult::Unreadable;
    }
    std::string buffer;
    // A file shorter than kMaxReadSize is read whole, and Parse is told how many bytes it really
    // gets.
    const std::size_t headerBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(KaLasHeader::kMaxReadSize, m_file.GetFileSize()));
    const unsigned char* bytes = BytesAt(0, headerBytes, buffer);
    // An empty m_error means success from here on, so it is assigned on both paths.
    m_error = bytes ? m_header.Parse(bytes, headerBytes, m_file.GetFileSize()) : "cannot be read";
    if (!m_error.empty())
        return OpenResult::Unreadable;
    return m_header.compressed ? OpenLaz() : OpenResult::Opened;
}

KaLasReader::OpenResult KaLasReader::OpenLaz()
{
    std::string buffer;
    const unsigned char* prefix = BytesAt(0, m_header.pointOffset, buffer);
    m_error = prefix ? m_vlr.Read(prefix, m_header.pointOffset, m_header) : "cannot be read";
    if (!m_error.empty())
        return OpenResult::Unreadable;
    // The layout fetches what it needs through this callback, mapped or not. The pointer it gets
    // may lie in out and is then good only until out changes.
    m_layout.Plan(m_header, m_vlr, m_file.GetFileSize(),
                  [this](std::uint64_t at, std::size_t n, std::string& out) { return BytesAt(at, n, out); });
    // Without chunks m_laz stays null. ReadLaz then reports 0 points held, unless the header
    // announces none, which counts as success.
    if (m_layout.Chunks().empty())
        return OpenResult::Opened;

    m_laz = std::make_unique<KaLazPointReader>(m_header, m_layout, DecoderJob());
    const std::string native = KaResolvePathNoCase(m_file.GetPath());
    // A missing installation gets a result of its own, since the file itself may be fine. Only
    // Failed leaves the switch and reaches the general message below it.
    switch (m_laz->Start(native)) {
    case KaLazDecoderProcess::StartResult::Started:
        return OpenResult::Opened;
    case KaLazDecoderProcess::StartResult::NodeMissing:
        m_error = "Node.js is missing: install the Debian packages of tools/packages.txt with tools/setup.sh ("
                  + m_laz->Messages() + ")";
        return OpenResult::DecoderMissing;
    case KaLazDecoderProcess::StartResult::LazPerfMissing:
        m_error = "laz-perf is missing: tools/setup.sh installs it (" + m_laz->Messages()
                  + "; KAVEMO_NODE_MODULES names another folder)";
        return OpenResult::DecoderMissing;
    case KaLazDecoderProcess::StartResult::Failed:
        break;
    }
    m_error = "the LAZ decoder cannot be started: " + m_laz->Messages();
    return OpenResult::Unreadable;
}

// Builds the start of a small LAZ file: the header's bytes followed directly by the LASzip record,
// with the fields patched that describe the whole source file. The place and width of the point
// count differ by version, so they go along as countAt and countBytes.
KaLazDecoderProcess::Job KaLasReader::DecoderJob()
{
    using namespace las_reader;
    KaLazDecoderProcess::Job job;
    std::string buffer;
    const unsigned char* header = BytesAt(0, m_header.headerSize, buffer);
    job.prefix.assign(reinterpret_cast<const char*>(header), m_header.headerSize);
    buffer.clear();
    // The header pointer may lie in buffer, so its bytes had to be copied before this call
    // overwrites them.
    const unsigned char* record = BytesAt(m_vlr.recordAt, m_vlr.recordSize, buffer);
    job.prefix.append(reinterpret_cast<const char*>(record), m_vlr.recordSize);
    // A header of its version's size at least, announcing the LASzip record alone and no extended records.
    const int minor = m_header.headerSize >= kSize14 ? std::min(m_header.versionMinor, 4)
                      : m_header.headerSize >= kSize13 ? std::min(m_header.versionMinor, 3)
                                                       : std::min(m_header.versionMinor, 2);
    // The version is lowered to what the header's size can hold: a 227-byte header that claims
    // minor version 4 becomes 2, a 375-byte one keeps 4.
    job.prefix[kVersionMinorAt] = static_cast<char>(minor);
    // Writes as many bytes as the value's type has, hence the explicit integer types in the calls
    // below.
    const auto put = [&job](std::size_t at, auto value) {
        const auto bytes = KaToLittleEndian(value);
        std::memcpy(job.prefix.data() + at, bytes.data(), bytes.size());
    };
    put(kVlrCountAt, std::uint32_t{1});
    if (minor >= 4) {
        // From minor version 4 on the count lives in the 64-bit field; the 32-bit one is cleared
        // so that the two cannot disagree.
        put(kLegacyCountAt, std::uint32_t{0});
        put(kEvlrStartAt, std::uint64_t{0});
        put(kEvlrCountAt, std::uint32_t{0});
        job.countAt = kCount14At;
        job.countBytes = 8;
    } else {
        job.countAt = kLegacyCountAt;
        job.countBytes = 4;
    }
    job.recordLength = m_header.recordLength;
    job.layers = m_vlr.layered ? static_cast<std::uint32_t>(m_vlr.layers) : 0;
    // Turns a file position into one within the prefix, where the record follows the header at
    // once. With the record at 300, the field at 366 and a 227-byte header it is 366 - 300 + 227 =
    // 293.
    job.chunkSizeAt = static_cast<std::uint32_t>(m_vlr.chunkSizeAt - m_vlr.recordAt + m_header.headerSize);
    return job;
}

bool KaLasReader::ReadPoints(KaPointCloud& cloud)
{
    return m_header.compressed ? ReadLaz(cloud) : ReadLas(cloud);
}

const unsigned char* KaLasReader::BytesAt(std::uint64_t at, std::size_t n, std::string& buffer)
{
    // Comparing n with what remains avoids the sum at + n, which could wrap; the first test keeps
    // the subtraction from wrapping.
    if (at > m_file.GetFileSize() || n > m_file.GetFileSize() - at)
        return nullptr;
    if (m_file.View())
        return m_file.View() + at;
    // A pointer into buffer holds only until the caller uses the same buffer again.
    buffer.resize(n);
    return m_file.Seek(at) && m_file.Read(buffer.data(), n) ? reinterpret_cast<const unsigned char*>(buffer.data())
                                                            : nullptr;
}

std::string KaLasReader::Shortfall(std::uint64_t read, const std::string& damage) const
{
    return "damaged: holds " + las_reader::Count(read) + " of " + las_reader::Count(m_header.pointCount) + " points"
           + (damage.empty() ? std::string() : " (" + damage + ")");
}

// Appends the records in one pass. Only after all have been seen is it known whether their low
// bytes are wanted, hence the possible second pass.
bool KaLasReader::ReadLas(KaPointCloud& cloud)
{
    const std::uint64_t inFile = m_header.RecordsInFile(m_file.GetFileSize());
    const std::uint64_t readable = std::min(m_header.pointCount, inFile);
    cloud.Reserve(static_cast<std::size_t>(readable));
    KaLasPointDecoder decoder(m_header, false);
    KaScanPointArray& points = cloud.Points();
    // Points already in the cloud stay in front; the steps below count from this index.
    const std::size_t before = points.size();
    kapointcloud::Prefault(points.data() + before, static_cast<std::size_t>(readable) * sizeof(KaScanPoint3d));
    // Records a step; all at once from the view.
    const std::size_t perStep =
        m_file.View() ? static_cast<std::size_t>(readable)
                      : std::max<std::size_t>(las_reader::kStepBytes / m_header.recordLength, 1);
    std::string buffer;
    // The records once; again where the file stores 8-bit colours or intensities, which come from their low
    // bytes.
    const auto walk = [&](std::uint64_t records, const auto& use) {
        std::uint64_t at = m_header.pointOffset;
        for (std::uint64_t done = 0; done < records;) {
            // Unmapped, with 34-byte records, a step is 1048576 / 34 = 30840 records, and the last
            // one takes the rest. Without records the loop is not entered, so a perStep of 0
            // cannot stall it.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(perStep, records - done));
            const unsigned char* bytes = BytesAt(at, n * m_header.recordLength, buffer);
            if (!bytes)
                return;
            use(bytes, n, done);
            done += n;
            at += n * m_header.recordLength;
        }
    };
    walk(readable, [&](const unsigned char* records, std::size_t n, std::uint64_t) {
        decoder.Append(records, n, points);
    });
    if (decoder.LowByteBits() != 0) {
        // The first pass may have stopped at a failed read, so only the points appended are
        // revisited. Since done counts from the first record, it also gives each step's place
        // after before.
        walk(points.size() - before, [&](const unsigned char* records, std::size_t n, std::uint64_t done) {
            decoder.TakeLowBytes(records, n, points.data() + before + done);
        });
    }
    CountOutside(points.data() + before, points.size() - before);
    // Counted from the array, so both a file that ends early and a read that failed midway show
    // up.
    const std::uint64_t read = points.size() - before;
    if (read < m_header.pointCount) {
        m_error = Shortfall(read, {});
        return false;
    }
    return true;
}

void KaLasReader::CountOutside(const KaScanPoint3d* points, std::size_t n)
{
    using namespace las_reader;
    // Reset first, so a header without usable bounds leaves 0 and not an earlier count.
    m_outside = 0;
    // Bounds all 0 were not filled in.
    const bool unset = std::all_of(std::begin(m_header.min), std::end(m_header.min), [](double v) { return v == 0; })
                       && std::all_of(std::begin(m_header.max), std::end(m_header.max), [](double v) { return v == 0; });
    if (unset || !m_header.BoundsValid())
        return;
    double low[3];
    double high[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const double size = std::max(std::fabs(m_header.min[k]), std::fabs(m_header.max[k]));
        // With a scale of 0.001 and a largest bound of 500000 this is 0.001 + 0.0005 = 0.0015.
        const double tolerance = std::fabs(m_header.scale[k]) + kRelativeTolerance * size;
        low[k] = m_header.min[k] - tolerance;
        high[k] = m_header.max[k] + tolerance;
    }
    const long count = static_cast<long>(n);
    std::uint64_t outside = 0;
#ifdef _OPENMP
#pragma omp parallel for schedule(static) reduction(+ : outside) num_threads(n >= kParallelPoints ? omp_get_num_procs() : 1)
#endif
    for (long i = 0; i < count; ++i) {
        const KaScanPoint3d& p = points[i];
        // Written as a negated "inside" test because a NaN coordinate fails each comparison and so
        // counts as outside.
        outside += !(p.x >= low[0] && p.x <= high[0] && p.y >= low[1] && p.y <= high[1] && p.z >= low[2]
                     && p.z <= high[2]);
    }
    m_outside = outside;
}

bool KaLasReader::ReadLaz(KaPointCloud& cloud)
{
    using namespace las_reader;
    // Room for the points the chunks may hold, but not for more than the point data's bytes can hold.
    const std::uint64_t room = std::min(m_layout.Room(), m_layout.DataBytes() / kBytesPerPointAtLeast);
    // With 1000 bytes of point data this is at most 500 points, however many the layout allows, so
    // a damaged count cannot ask for a huge reservation.
    cloud.Reserve(static_cast<std::size_t>(room));
    KaScanPointArray& points = cloud.Points();
    const std::size_t before = points.size();
    if (m_header.pointCount == 0)
        return true;
    // OpenLaz found no chunks, although the header announces points.
    if (!m_laz) {
        m_error = Shortfall(0, m_layout.Damage());
        return false;
    }
    // While the decoder starts.
    kapointcloud::Prefault(points.data() + before, static_cast<std::size_t>(room) * sizeof(KaScanPoint3d));
    KaLasPointDecoder decoder(m_header, true);
    const bool decoded = m_laz->Read(points, decoder);
    // Runs even when decoding failed: the points read so far stay in the cloud, and their low
    // bytes still wait in the false colour.
    decoder.Finish(points, before, m_laz->Removed());
    CountOutside(points.data() + before, points.size() - before);
    const std::uint64_t read = points.size() - before;
    // A decoder failure outranks the counts, so its own message is reported and not a shortfall.
    if (!decoded) {
        m_error = m_laz->Error();
        return false;
    }
    std::string damage = m_layout.Damage();
    if (!m_laz->Damage().empty())
        damage += (damage.empty() ? "" : "; ") + m_laz->Damage();
    if (read < m_header.pointCount) {
        m_error = Shortfall(read, damage);
        return false;
    }
    // The header's count is a claim: more points than it gives are kept and told.
    if (read > m_header.pointCount) {
        m_error = "damaged: its header gives " + Count(m_header.pointCount) + " points, it holds " + Count(read)
                  + (damage.empty() ? std::string() : " (" + damage + ")");
        return false;
    }
    // The counts agree here. Damage met by the point reader still fails the read; damage noted by
    // the layout alone does not.
    if (!m_laz->Damage().empty()) {
        m_error = "damaged: " + m_laz->Damage();
        return false;
    }
    return true;
}
