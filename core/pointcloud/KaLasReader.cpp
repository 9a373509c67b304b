#include "core/pointcloud/KaLasReader.h"

#include "core/container/KaLittleEndian.h"
#include "core/pointcloud/KaLasPointDecoder.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaPrefault.h"
#include "core/util/KaFileAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace las_reader {
namespace {

// Records decoded from the file per step when it is not mapped.
constexpr std::size_t kStepBytes = 1 << 20;
// Header fields of the small LAZ files the decoder makes of each task.
constexpr std::size_t kVersionMinorAt = 25;
constexpr std::size_t kVlrCountAt = 100;
constexpr std::size_t kLegacyCountAt = 107;
constexpr std::size_t kEvlrStartAt = 235;
constexpr std::size_t kEvlrCountAt = 243;
constexpr std::size_t kCount14At = 247;
constexpr std::size_t kSize13 = 235;
constexpr std::size_t kSize14 = 375;
// Bounds are taken to hold a coordinate this close, relative to its size, besides one step of the scale.
constexpr double kRelativeTolerance = 1e-9;

std::string Count(std::uint64_t n)
{
    return std::to_string(n);
}

} // namespace
} // namespace las_reader

KaLasReader::OpenResult KaLasReader::Open()
{
    if (m_file.GetState() == KaFileBuffMemoryMap::OpenFailed) {
        m_error = std::string("cannot be opened: ") + std::strerror(m_file.GetOpenError());
        return OpenResult::Unreadable;
    }
    std::string buffer;
    const std::size_t headerBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(KaLasHeader::kMaxReadSize, m_file.GetFileSize()));
    const unsigned char* bytes = BytesAt(0, headerBytes, buffer);
    m_error = bytes ? m_header.Parse(bytes, headerBytes, m_file.GetFileSize()) : "cannot be read";
    if (!m_error.empty())
        return OpenResult::Unreadable;
    for (std::size_t k = 0; k < 3; ++k) {
        const double size = std::max(std::fabs(m_header.min[k]), std::fabs(m_header.max[k]));
        m_tolerance[k] = std::fabs(m_header.scale[k]) + las_reader::kRelativeTolerance * size;
    }
    return m_header.compressed ? OpenLaz() : OpenResult::Opened;
}

KaLasReader::OpenResult KaLasReader::OpenLaz()
{
    std::string buffer;
    const unsigned char* prefix = BytesAt(0, m_header.pointOffset, buffer);
    m_error = prefix ? m_vlr.Read(prefix, m_header.pointOffset, m_header) : "cannot be read";
    if (!m_error.empty())
        return OpenResult::Unreadable;
    m_layout.Plan(m_header, m_vlr, m_file.GetFileSize(),
                  [this](std::uint64_t at, std::size_t n, std::string& out) { return BytesAt(at, n, out); });
    if (m_layout.Chunks().empty())
        return OpenResult::Opened;

    const std::string native = KaResolvePathNoCase(m_file.GetPath());
    switch (m_decoder.Start(native, DecoderJob())) {
    case KaLazDecoderProcess::StartResult::Started:
        return OpenResult::Opened;
    case KaLazDecoderProcess::StartResult::NodeMissing:
        m_error = "Node.js is missing: install the Debian packages of tools/packages.txt with tools/setup.sh ("
                  + m_decoder.Messages() + ")";
        return OpenResult::DecoderMissing;
    case KaLazDecoderProcess::StartResult::LazPerfMissing:
        m_error = "laz-perf is missing: tools/setup.sh installs it (" + m_decoder.Messages()
                  + "; KAVEMO_NODE_MODULES names another folder)";
        return OpenResult::DecoderMissing;
    case KaLazDecoderProcess::StartResult::Failed:
        break;
    }
    m_error = "the LAZ decoder cannot be started: " + m_decoder.Messages();
    return OpenResult::Unreadable;
}

KaLazDecoderProcess::Job KaLasReader::DecoderJob()
{
    using namespace las_reader;
    KaLazDecoderProcess::Job job;
    std::string buffer;
    const unsigned char* header = BytesAt(0, m_header.headerSize, buffer);
    job.prefix.assign(reinterpret_cast<const char*>(header), m_header.headerSize);
    buffer.clear();
    const unsigned char* record = BytesAt(m_vlr.recordAt, m_vlr.recordSize, buffer);
    job.prefix.append(reinterpret_cast<const char*>(record), m_vlr.recordSize);
    // A header of its version's size at least, announcing the LASzip record alone and no extended records.
    const int minor = m_header.headerSize >= kSize14 ? std::min(m_header.versionMinor, 4)
                      : m_header.headerSize >= kSize13 ? std::min(m_header.versionMinor, 3)
                                                       : std::min(m_header.versionMinor, 2);
    job.prefix[kVersionMinorAt] = static_cast<char>(minor);
    const auto put = [&job](std::size_t at, auto value) {
        const auto bytes = KaToLittleEndian(value);
        std::memcpy(job.prefix.data() + at, bytes.data(), bytes.size());
    };
    put(kVlrCountAt, std::uint32_t{1});
    if (minor >= 4) {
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
    job.chunkSizeAt = static_cast<std::uint32_t>(m_vlr.chunkSizeAt - m_vlr.recordAt + m_header.headerSize);
    for (const KaLazLayout::Chunk& chunk : m_layout.Chunks())
        job.tasks.push_back({chunk.offset, chunk.bytes, chunk.points, chunk.pointsPerChunk});
    return job;
}

bool KaLasReader::ReadPoints(KaPointCloud& cloud)
{
    return m_header.compressed ? ReadLaz(cloud) : ReadLas(cloud);
}

const unsigned char* KaLasReader::BytesAt(std::uint64_t at, std::size_t n, std::string& buffer)
{
    if (at > m_file.GetFileSize() || n > m_file.GetFileSize() - at)
        return nullptr;
    if (m_file.View())
        return m_file.View() + at;
    buffer.resize(n);
    return m_file.Seek(at) && m_file.Read(buffer.data(), n) ? reinterpret_cast<const unsigned char*>(buffer.data())
                                                            : nullptr;
}

std::string KaLasReader::Shortfall(std::uint64_t read, const std::string& damage) const
{
    return "damaged: holds " + las_reader::Count(read) + " of " + las_reader::Count(m_header.pointCount) + " points"
           + (damage.empty() ? std::string() : " (" + damage + ")");
}

bool KaLasReader::ReadLas(KaPointCloud& cloud)
{
    const std::uint64_t inFile = m_header.RecordsInFile(m_file.GetFileSize());
    const std::uint64_t readable = std::min(m_header.pointCount, inFile);
    cloud.Reserve(static_cast<std::size_t>(readable));
    KaLasPointDecoder decoder(m_header, false);
    KaScanPointArray& points = cloud.Points();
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
        walk(points.size() - before, [&](const unsigned char* records, std::size_t n, std::uint64_t done) {
            decoder.TakeLowBytes(records, n, points.data() + before + done);
        });
    }
    const std::uint64_t read = points.size() - before;
    if (read < m_header.pointCount) {
        m_error = Shortfall(read, {});
        return false;
    }
    return true;
}

bool KaLasReader::Inside(const KaScanPoint3d& p) const
{
    const double v[3] = {p.x, p.y, p.z};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!(v[k] >= m_header.min[k] - m_tolerance[k] && v[k] <= m_header.max[k] + m_tolerance[k]))
            return false;
    }
    return true;
}

bool KaLasReader::BoundsHoldChunks()
{
    std::string buffer;
    for (const KaLazLayout::Chunk& chunk : m_layout.Chunks()) {
        const unsigned char* record = BytesAt(chunk.offset, m_header.recordLength, buffer);
        if (!record)
            return false;
        double v[3];
        for (std::size_t k = 0; k < 3; ++k)
            v[k] = KaFromLittleEndian<std::int32_t>(record + 4 * k) * m_header.scale[k] + m_header.offset[k];
        if (!Inside(KaScanPoint3d(v[0], v[1], v[2], 0)))
            return false;
    }
    return true;
}

bool KaLasReader::ReadLaz(KaPointCloud& cloud)
{
    const std::vector<KaLazLayout::Chunk>& chunks = m_layout.Chunks();
    std::string damage = m_layout.Damage();
    const auto note = [&damage](const std::string& text) {
        if (damage.empty())
            damage = text;
    };
    // Room for the points the chunks announce, but not for more than a point a byte of the file.
    const std::uint64_t room = std::min({m_layout.Room(), m_header.pointCount, m_file.GetFileSize()});
    cloud.Reserve(static_cast<std::size_t>(room));
    KaScanPointArray& points = cloud.Points();
    const std::size_t before = points.size();
    if (chunks.empty()) {
        m_error = Shortfall(0, damage);
        return false;
    }
    // While the decoder starts.
    kapointcloud::Prefault(points.data() + before, static_cast<std::size_t>(room) * sizeof(KaScanPoint3d));
    // Bounds that miss a chunk's first point are damaged themselves where the chunk table confirms where the
    // chunks lie; without it the chunks may be what is damaged.
    const bool checkBounds = m_header.BoundsValid() && (!m_layout.TableUsed() || BoundsHoldChunks());
    KaLasPointDecoder decoder(m_header, true);
    bool removed = false;
    std::size_t task = 0;
    // The task's points stopped at one outside the bounds; the rest of its points are not kept.
    bool stopped = false;
    std::size_t decoded = 0;
    KaLazDecoderProcess::Frame frame;
    bool orderly = true;
    while (m_decoder.Next(frame)) {
        if (frame.task < task || frame.task >= chunks.size()) {
            orderly = false;
            break;
        }
        if (frame.task != task) {
            task = frame.task;
            stopped = false;
            decoded = 0;
        }
        const std::string chunkText = "chunk " + std::to_string(task + 1);
        if (frame.kind == KaLazDecoderProcess::FrameKind::Records) {
            // No more points than the header announces.
            const std::uint64_t left = m_header.pointCount - (points.size() - before);
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frame.points, left));
            if (stopped || n == 0)
                continue;
            const std::size_t first = points.size();
            decoder.Append(frame.records, n, points);
            decoded += n;
            if (checkBounds) {
                const auto outside = std::find_if(points.begin() + static_cast<std::ptrdiff_t>(first), points.end(),
                                                  [this](const KaScanPoint3d& p) { return !Inside(p); });
                if (outside != points.end()) {
                    points.erase(outside, points.end());
                    removed = stopped = true;
                    note(chunkText + " decodes to points outside the header's bounds");
                }
            }
        } else if (frame.kind == KaLazDecoderProcess::FrameKind::Short && chunks[task].exact) {
            note(chunkText + " ends after " + std::to_string(decoded) + " of its " + std::to_string(chunks[task].points)
                 + " points");
        }
    }
    const bool exited = m_decoder.Finish();
    decoder.Finish(points, before, removed);
    const std::uint64_t read = points.size() - before;
    if (!orderly || !exited) {
        std::string messages = m_decoder.Messages();
        while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
            messages.pop_back();
        m_error = "the LAZ decoder failed after " + las_reader::Count(read) + " of "
                  + las_reader::Count(m_header.pointCount) + " points"
                  + (messages.empty() ? std::string() : ": " + messages);
        return false;
    }
    if (read < m_header.pointCount) {
        m_error = Shortfall(read, damage);
        return false;
    }
    return true;
}
