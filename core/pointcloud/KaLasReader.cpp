#include "core/pointcloud/KaLasReader.h"

#include "core/container/KaLittleEndian.h"
#include "core/pointcloud/KaLasPointDecoder.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaPrefault.h"
#include "core/util/KaFileAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The largest header: LAS 1.4.
constexpr std::size_t kHeaderBytes = 375;
// Records decoded from the file per step when it is not mapped, and read from the decoder at a time.
constexpr std::size_t kStepBytes = 1 << 20;
// Room is made for no more points than a compressed file holds at two bytes a point; more points than
// that, as the most regular data may give, make the array grow.
constexpr std::uint64_t kLazBytesPerPoint = 2;
constexpr char kPreambleTag[4] = {'K', 'L', 'Z', '1'};
constexpr std::size_t kPreambleSize = 16;

std::string CountLas(std::uint64_t n)
{
    return std::to_string(n);
}

} // namespace

KaLasReader::OpenResult KaLasReader::Open()
{
    if (m_file.GetState() == KaFileBuffMemoryMap::OpenFailed) {
        m_error = std::string("cannot be opened: ") + std::strerror(m_file.GetOpenError());
        return OpenResult::Unreadable;
    }
    std::string buffer;
    const std::size_t headerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderBytes, m_file.Remaining()));
    const unsigned char* bytes = Bytes(headerBytes, buffer);
    m_error = bytes ? m_header.Parse(bytes, headerBytes, m_file.GetFileSize()) : "cannot be read";
    if (!m_error.empty())
        return OpenResult::Unreadable;
    if (!m_header.compressed)
        return OpenResult::Opened;

    const std::string native = KaResolvePathNoCase(m_file.GetPath());
    switch (m_decoder.Start(native)) {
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

bool KaLasReader::ReadPoints(KaPointCloud& cloud)
{
    return m_header.compressed ? ReadLaz(cloud) : ReadLas(cloud);
}

const unsigned char* KaLasReader::Bytes(std::size_t n, std::string& buffer)
{
    if (m_file.View()) {
        const unsigned char* bytes = m_file.View() + m_file.Tell();
        return m_file.Skip(n) ? bytes : nullptr;
    }
    buffer.resize(n);
    return m_file.Read(buffer.data(), n) ? reinterpret_cast<const unsigned char*>(buffer.data()) : nullptr;
}

bool KaLasReader::ReadLas(KaPointCloud& cloud)
{
    const std::uint64_t inFile = m_header.RecordsInFile(m_file.GetFileSize());
    const std::uint64_t readable = std::min(m_header.pointCount, inFile);
    cloud.Reserve(static_cast<std::size_t>(readable));
    const KaLasPointDecoder decoder(m_header);
    KaScanPointArray& points = cloud.Points();
    const std::size_t before = points.size();
    kapointcloud::Prefault(points.data() + before, static_cast<std::size_t>(readable) * sizeof(KaScanPoint3d));
    m_file.Seek(m_header.pointOffset);
    const std::size_t perStep = std::max<std::size_t>(kStepBytes / m_header.recordLength, 1);
    std::string buffer;
    for (std::uint64_t done = 0; done < readable;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(perStep, readable - done));
        const unsigned char* records = Bytes(n * m_header.recordLength, buffer);
        if (!records)
            break;
        decoder.Append(records, n, points);
        done += n;
    }
    if (points.size() - before < m_header.pointCount) {
        m_error = "the file holds " + CountLas(inFile) + " of the " + CountLas(m_header.pointCount)
                  + " points its header announces";
        return false;
    }
    return true;
}

bool KaLasReader::ReadLaz(KaPointCloud& cloud)
{
    const std::size_t room =
        static_cast<std::size_t>(std::min(m_header.pointCount, m_file.GetFileSize() / kLazBytesPerPoint));
    cloud.Reserve(room);
    const KaLasPointDecoder decoder(m_header);
    KaScanPointArray& points = cloud.Points();
    const std::size_t before = points.size();
    // While the decoder starts.
    kapointcloud::Prefault(points.data() + before, room * sizeof(KaScanPoint3d));
    std::vector<unsigned char> bytes(kStepBytes + m_header.recordLength);
    std::size_t held = 0;
    bool preamble = false;
    for (;;) {
        const std::size_t got = m_decoder.Read(bytes.data() + held, bytes.size() - held);
        if (got == 0)
            break;
        held += got;
        std::size_t used = 0;
        if (!preamble) {
            if (held < kPreambleSize)
                continue;
            if (std::memcmp(bytes.data(), kPreambleTag, sizeof kPreambleTag) != 0
                || KaFromLittleEndian<std::uint32_t>(bytes.data() + 4) != m_header.recordLength) {
                m_error = "the LAZ decoder delivers records of another length";
                return false;
            }
            preamble = true;
            used = kPreambleSize;
        }
        const std::size_t records = (held - used) / m_header.recordLength;
        decoder.Append(bytes.data() + used, records, points);
        used += records * m_header.recordLength;
        std::memmove(bytes.data(), bytes.data() + used, held - used);
        held -= used;
    }
    const bool exited = m_decoder.Finish();
    const std::uint64_t read = points.size() - before;
    if (!exited || read != m_header.pointCount) {
        std::string messages = m_decoder.Messages();
        while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
            messages.pop_back();
        m_error = "the LAZ decoder delivered " + CountLas(read) + " of " + CountLas(m_header.pointCount) + " points"
                  + (messages.empty() ? std::string() : ": " + messages);
        return false;
    }
    return true;
}
