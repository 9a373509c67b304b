#include "core/pointcloud/KaLazPointReader.h"

#include "core/pointcloud/KaLasPointDecoder.h"
#include "core/pointcloud/KaLazChunkTableEncoder.h"

#include <algorithm>

namespace laz_point_reader {
namespace {

// Damaged chunks named one by one in a message, at most.
constexpr std::size_t kNamed = 3;

// "chunk 2 of 40 is damaged", "chunks 2, 5 and 9 of 40 are damaged", "7 of its 40 chunks are damaged, the first
// chunk 2".
std::string DamagedChunks(const std::vector<std::size_t>& numbers, std::size_t count)
{
    const auto number = [](std::size_t index) { return std::to_string(index + 1); };
    const std::string of = count > 0 ? " of " + std::to_string(count) : std::string();
    if (numbers.size() == 1)
        return "chunk " + number(numbers[0]) + of + " is damaged";
    if (numbers.size() <= kNamed) {
        std::string text = "chunks ";
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + number(numbers[i]);
        return text + of + " are damaged";
    }
    return std::to_string(numbers.size()) + (count > 0 ? " of its " + std::to_string(count) : std::string())
           + " chunks are damaged, the first chunk " + number(numbers[0]);
}

// The next chunk of a run: it follows the chunk in the file and in the table.
bool Follows(const KaLazLayout::Chunk& chunk, const KaLazLayout::Chunk& next)
{
    return chunk.vouch == KaLazLayout::Vouch::Table && next.vouch == KaLazLayout::Vouch::Table
           && next.offset == chunk.offset + chunk.bytes && next.number == chunk.number + 1;
}

} // namespace
} // namespace laz_point_reader

KaLazDecoderProcess::Job KaLazPointReader::JobOf(const std::vector<KaLazLayout::Chunk>& tasks) const
{
    KaLazDecoderProcess::Job job = m_job;
    job.tasks.reserve(tasks.size());
    for (const KaLazLayout::Chunk& chunk : tasks) {
        KaLazDecoderProcess::Task task;
        task.offset = chunk.offset;
        task.bytes = chunk.bytes;
        task.points = chunk.points;
        task.pointsPerChunk = chunk.pointsPerChunk;
        if (chunk.vouch == KaLazLayout::Vouch::Table) {
            // The chunks' points and the one point the decoder appends; the decoder does not use byte counts.
            std::vector<std::uint32_t> points = chunk.counts;
            points.push_back(1);
            task.table = KaLazChunkTableEncoder::Table(std::vector<std::uint32_t>(points.size(), 0), points);
        }
        job.tasks.push_back(std::move(task));
    }
    return job;
}

KaLazDecoderProcess::StartResult KaLazPointReader::Start(const std::string& lazPath)
{
    m_path = lazPath;
    return m_decoder.Start(lazPath, JobOf(m_layout.Chunks()));
}

void KaLazPointReader::Fail(std::size_t read)
{
    std::string messages = m_decoder.Messages();
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
        messages.pop_back();
    m_error = "the LAZ decoder failed after " + std::to_string(read) + " of " + std::to_string(m_header.pointCount)
              + " points" + (messages.empty() ? std::string() : ": " + messages);
}

bool KaLazPointReader::Pass(const std::vector<KaLazLayout::Chunk>& tasks, KaScanPointArray& points,
                            KaLasPointDecoder& decoder, std::uint64_t limit, std::vector<Outcome>& outcomes)
{
    outcomes.assign(tasks.size(), {});
    const std::size_t first = points.size();
    std::size_t task = 0;
    std::size_t start = first;
    bool orderly = true;
    bool enough = false;
    KaLazDecoderProcess::Frame frame;
    while (m_decoder.Next(frame)) {
        // Frames come task after task, each task closed by one frame that is not records.
        if (frame.task < task || frame.task >= tasks.size() || (frame.task > task && !outcomes[task].ended)
            || outcomes[frame.task].ended) {
            orderly = false;
            break;
        }
        if (frame.task != task) {
            task = frame.task;
            start = points.size();
        }
        if (frame.kind == KaLazDecoderProcess::FrameKind::Records) {
            const std::uint64_t held = points.size() - first;
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(frame.points, limit - std::min(limit, held)));
            if (n > 0)
                decoder.Append(frame.records, n, points);
            continue;
        }
        Outcome& outcome = outcomes[task];
        outcome.ended = true;
        outcome.at = start;
        outcome.kept = tasks[task].vouch == KaLazLayout::Vouch::Bytes || frame.kind == KaLazDecoderProcess::FrameKind::Whole;
        if (!outcome.kept && points.size() > start) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
            m_removed = true;
        }
        // The decoder stops as soon as the reader has all the points it takes.
        if (points.size() - first >= limit) {
            enough = true;
            break;
        }
    }
    if (enough) {
        m_decoder.Stop();
        return true;
    }
    const bool exited = m_decoder.Finish();
    return orderly && exited;
}

std::vector<std::size_t> KaLazPointReader::Retry(const std::vector<std::size_t>& failed, KaScanPointArray& points,
                                                 KaLasPointDecoder& decoder, std::size_t first,
                                                 const std::vector<Outcome>& outcomes)
{
    const std::vector<KaLazLayout::Chunk>& chunks = m_layout.Chunks();
    // Runs of two chunks or more, as first and last index of the planned chunks.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < failed.size();) {
        std::size_t j = i;
        while (j + 1 < failed.size() && failed[j + 1] == failed[j] + 1
               && laz_point_reader::Follows(chunks[failed[j]], chunks[failed[j + 1]]))
            ++j;
        if (j > i)
            runs.emplace_back(failed[i], failed[j]);
        i = j + 1;
    }
    if (runs.empty())
        return failed;
    std::vector<KaLazLayout::Chunk> stretches;
    for (const auto& [from, to] : runs)
        stretches.push_back(KaLazLayout::Stretch({chunks.begin() + static_cast<std::ptrdiff_t>(from),
                                                  chunks.begin() + static_cast<std::ptrdiff_t>(to) + 1}));
    if (m_decoder.Start(m_path, JobOf(stretches)) != KaLazDecoderProcess::StartResult::Started) {
        m_error = "the LAZ decoder cannot be started: " + m_decoder.Messages();
        return failed;
    }
    KaScanPointArray decoded;
    std::vector<Outcome> done;
    const std::uint64_t left = m_header.pointCount - std::min<std::uint64_t>(m_header.pointCount, points.size() - first);
    if (!Pass(stretches, decoded, decoder, left, done)) {
        Fail(points.size() - first);
        return failed;
    }
    // The runs kept go into their places, from the back, each block moved once.
    std::vector<bool> recovered(chunks.size(), false);
    std::size_t count = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (done[r].kept) {
            count += (r + 1 < runs.size() && done[r + 1].ended ? done[r + 1].at : decoded.size()) - done[r].at;
            for (std::size_t i = runs[r].first; i <= runs[r].second; ++i)
                recovered[i] = true;
        }
    }
    std::size_t from = points.size();
    points.resize(points.size() + count);
    std::size_t to = points.size();
    for (std::size_t r = runs.size(); r-- > 0;) {
        if (!done[r].kept)
            continue;
        const std::size_t at = outcomes[runs[r].first].at;
        const std::size_t end = r + 1 < runs.size() && done[r + 1].ended ? done[r + 1].at : decoded.size();
        const std::size_t n = end - done[r].at;
        to = static_cast<std::size_t>(std::move_backward(points.begin() + static_cast<std::ptrdiff_t>(at),
                                                         points.begin() + static_cast<std::ptrdiff_t>(from),
                                                         points.begin() + static_cast<std::ptrdiff_t>(to))
                                      - points.begin());
        to -= n;
        std::copy(decoded.begin() + static_cast<std::ptrdiff_t>(done[r].at),
                  decoded.begin() + static_cast<std::ptrdiff_t>(end), points.begin() + static_cast<std::ptrdiff_t>(to));
        from = at;
    }
    std::vector<std::size_t> lost;
    for (const std::size_t i : failed) {
        if (!recovered[i])
            lost.push_back(i);
    }
    return lost;
}

bool KaLazPointReader::Read(KaScanPointArray& points, KaLasPointDecoder& decoder)
{
    const std::size_t first = points.size();
    std::vector<Outcome> outcomes;
    if (!Pass(m_layout.Chunks(), points, decoder, m_header.pointCount, outcomes)) {
        Fail(points.size() - first);
        return false;
    }
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].ended && !outcomes[i].kept)
            failed.push_back(i);
    }
    if (failed.empty())
        return true;
    const std::vector<std::size_t> lost = Retry(failed, points, decoder, first, outcomes);
    std::vector<std::size_t> numbers;
    for (const std::size_t i : lost)
        numbers.push_back(m_layout.Chunks()[i].number);
    if (!numbers.empty())
        m_damage = laz_point_reader::DamagedChunks(numbers, m_layout.ChunkCount());
    return m_error.empty();
}
