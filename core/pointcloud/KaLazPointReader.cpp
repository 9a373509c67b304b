#include "core/pointcloud/KaLazPointReader.h"

#include "core/pointcloud/KaLasPointDecoder.h"
#include "core/pointcloud/KaLazChunkTableEncoder.h"

#include <algorithm>

namespace laz_point_reader {
namespace {

// Damaged chunks named one by one in a message, at most.
constexpr std::size_t kNamed = 10;

// "chunk 2 of 40 is damaged", "chunks 2, 5 and 9 of 40 are damaged", "12 of its 40 chunks are damaged: 2, 5,
// ..., 30 and 2 more"; then the points they lost where their counts are known.
std::string DamagedChunks(const std::vector<std::size_t>& numbers, std::size_t count, std::uint64_t lost)
{
    const auto number = [](std::size_t index) { return std::to_string(index + 1); };
    const std::string of = count > 0 ? " of " + std::to_string(count) : std::string();
    std::string text;
    if (numbers.size() == 1) {
        text = "chunk " + number(numbers[0]) + of + " is damaged";
    } else {
        const std::size_t named = std::min(numbers.size(), kNamed);
        std::string list;
        for (std::size_t i = 0; i < named; ++i)
            list += (i == 0 ? "" : i + 1 == named && named == numbers.size() ? " and " : ", ") + number(numbers[i]);
        if (named < numbers.size())
            list += " and " + std::to_string(numbers.size() - named) + " more";
        text = numbers.size() <= kNamed ? "chunks " + list + of + " are damaged"
                                        : std::to_string(numbers.size())
                                              + (count > 0 ? " of its " + std::to_string(count) : std::string())
                                              + " chunks are damaged: " + list;
    }
    if (lost > 0)
        text += ", " + std::to_string(lost) + (lost == 1 ? " point" : " points") + " lost";
    return text;
}

// The next chunk of a run: it follows the chunk in the file and in the table.
bool Follows(const KaLazLayout::Chunk& chunk, const KaLazLayout::Chunk& next)
{
    return chunk.vouch == KaLazLayout::Vouch::Table && next.vouch == KaLazLayout::Vouch::Table
           && next.offset == chunk.offset + chunk.bytes && next.number == chunk.number + 1;
}

// A block of decoded points that goes before the point at of the array.
struct Block {
    std::size_t at = 0;
    std::size_t from = 0;
    std::size_t to = 0;
};

// Puts the blocks (in the order of their places) into the array, each point moved once.
void InsertBlocks(KaScanPointArray& points, const KaScanPointArray& decoded, const std::vector<Block>& blocks)
{
    std::size_t count = 0;
    for (const Block& block : blocks)
        count += block.to - block.from;
    std::size_t from = points.size();
    points.resize(points.size() + count);
    std::size_t to = points.size();
    for (std::size_t r = blocks.size(); r-- > 0;) {
        const Block& block = blocks[r];
        to = static_cast<std::size_t>(std::move_backward(points.begin() + static_cast<std::ptrdiff_t>(block.at),
                                                         points.begin() + static_cast<std::ptrdiff_t>(from),
                                                         points.begin() + static_cast<std::ptrdiff_t>(to))
                                      - points.begin());
        to -= block.to - block.from;
        std::copy(decoded.begin() + static_cast<std::ptrdiff_t>(block.from),
                  decoded.begin() + static_cast<std::ptrdiff_t>(block.to), points.begin() + static_cast<std::ptrdiff_t>(to));
        from = block.at;
    }
}

KaLazDecoderProcess::Mode ModeOf(KaLazLayout::Vouch vouch)
{
    switch (vouch) {
    case KaLazLayout::Vouch::Table:
        return KaLazDecoderProcess::Mode::Checked;
    case KaLazLayout::Vouch::Seek:
        return KaLazDecoderProcess::Mode::Seek;
    case KaLazLayout::Vouch::Layers:
        return KaLazDecoderProcess::Mode::Layers;
    case KaLazLayout::Vouch::Bytes:
        break;
    }
    return KaLazDecoderProcess::Mode::Plain;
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
        task.mode = laz_point_reader::ModeOf(chunk.vouch);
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
                            KaLasPointDecoder& decoder, std::vector<Outcome>& outcomes)
{
    using Vouch = KaLazLayout::Vouch;
    using FrameKind = KaLazDecoderProcess::FrameKind;
    outcomes.assign(tasks.size(), {});
    std::size_t task = 0;
    std::size_t start = points.size();
    bool orderly = true;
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
        if (frame.kind == FrameKind::Records) {
            // No more than a layered chunk may keep: the points decoded beyond its count only probe its layers.
            const std::size_t held = points.size() - start;
            const std::size_t most = tasks[task].vouch == Vouch::Layers ? tasks[task].pointsPerChunk : frame.points + held;
            const std::size_t n = std::min<std::size_t>(frame.points, most - std::min(most, held));
            if (n > 0)
                decoder.Append(frame.records, n, points);
            continue;
        }
        Outcome& outcome = outcomes[task];
        const Vouch vouch = tasks[task].vouch;
        const bool whole = frame.kind == FrameKind::Whole;
        outcome.ended = true;
        outcome.kept = vouch == Vouch::Bytes || vouch == Vouch::Layers || whole;
        outcome.cut = vouch == Vouch::Layers && !whole;
        std::size_t keep = outcome.kept ? points.size() - start : 0;
        // A chunk of unknown count holds the points up to the count found; a layered chunk those decoded before
        // its layers ended.
        if (vouch == Vouch::Seek || vouch == Vouch::Layers)
            keep = std::min<std::size_t>(keep, frame.points);
        if (start + keep < points.size()) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(start + keep), points.end());
            m_removed = true;
        }
        outcome.points = keep;
    }
    const bool exited = m_decoder.Finish();
    return orderly && exited;
}

bool KaLazPointReader::Again(const std::vector<KaLazLayout::Chunk>& tasks, const std::vector<std::size_t>& first,
                             KaScanPointArray& points, KaLasPointDecoder& decoder, std::size_t start,
                             std::vector<Outcome>& outcomes)
{
    if (m_decoder.Start(m_path, JobOf(tasks)) != KaLazDecoderProcess::StartResult::Started) {
        m_error = "the LAZ decoder cannot be started: " + m_decoder.Messages();
        return false;
    }
    KaScanPointArray decoded;
    std::vector<Outcome> done;
    if (!Pass(tasks, decoded, decoder, done)) {
        Fail(points.size() - start);
        return false;
    }
    // Each task's points follow the previous one's in the decoded array; each goes where its chunk stands.
    std::vector<laz_point_reader::Block> blocks;
    std::size_t from = 0;
    std::size_t at = start;
    std::size_t chunk = 0;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        for (; chunk < first[t]; ++chunk)
            at += outcomes[chunk].points;
        if (done[t].kept && done[t].points > 0)
            blocks.push_back({at, from, from + done[t].points});
        from += done[t].points;
    }
    InsertBlocks(points, decoded, blocks);
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        if (done[t].kept) {
            outcomes[first[t]] = done[t];
            m_removed = m_removed || done[t].cut;
        }
    }
    return true;
}

bool KaLazPointReader::Retry(const std::vector<std::size_t>& failed, KaScanPointArray& points,
                             KaLasPointDecoder& decoder, std::size_t start, std::vector<Outcome>& outcomes)
{
    const std::vector<KaLazLayout::Chunk>& chunks = m_layout.Chunks();
    // Runs of two chunks or more.
    std::vector<KaLazLayout::Chunk> stretches;
    std::vector<std::size_t> first;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < failed.size();) {
        std::size_t j = i;
        while (j + 1 < failed.size() && failed[j + 1] == failed[j] + 1
               && laz_point_reader::Follows(chunks[failed[j]], chunks[failed[j + 1]]))
            ++j;
        if (j > i) {
            stretches.push_back(KaLazLayout::Stretch({chunks.begin() + static_cast<std::ptrdiff_t>(failed[i]),
                                                      chunks.begin() + static_cast<std::ptrdiff_t>(failed[j]) + 1}));
            first.push_back(failed[i]);
            runs.emplace_back(failed[i], failed[j]);
        }
        i = j + 1;
    }
    if (stretches.empty())
        return true;
    if (!Again(stretches, first, points, decoder, start, outcomes))
        return false;
    // The other chunks of a run kept stand in its first.
    for (const auto& [from, to] : runs) {
        for (std::size_t i = from + 1; i <= to && outcomes[from].kept; ++i)
            outcomes[i].kept = outcomes[i].ended = true;
    }
    return true;
}

bool KaLazPointReader::Seek(KaScanPointArray& points, KaLasPointDecoder& decoder, std::size_t start,
                            std::vector<Outcome>& outcomes, bool sizeDamaged)
{
    const std::vector<KaLazLayout::Chunk>& chunks = m_layout.Chunks();
    const std::uint32_t size = m_layout.ChunkSize();
    if (size == KaLazVlr::kVariableChunks)
        return true;
    std::vector<KaLazLayout::Chunk> tasks;
    std::vector<std::size_t> first;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const KaLazLayout::Chunk& chunk = chunks[i];
        const bool last = chunk.number + 1 == m_layout.ChunkCount();
        if (outcomes[i].kept || chunk.vouch == KaLazLayout::Vouch::Bytes || chunk.vouch == KaLazLayout::Vouch::Layers
            || !(last || sizeDamaged) || (chunk.vouch == KaLazLayout::Vouch::Seek && !sizeDamaged))
            continue;
        // With a damaged chunk size each chunk is decoded until its bytes end; looking for the count of every
        // chunk would take a decoder for each count tried.
        KaLazLayout::Chunk task = chunk;
        task.vouch = sizeDamaged ? KaLazLayout::Vouch::Bytes : KaLazLayout::Vouch::Seek;
        task.counted = 0;
        task.counts.clear();
        task.points = sizeDamaged ? KaLazLayout::MostPoints(chunk.bytes) : size;
        task.pointsPerChunk = static_cast<std::uint32_t>(task.points);
        tasks.push_back(task);
        first.push_back(i);
    }
    return tasks.empty() || Again(tasks, first, points, decoder, start, outcomes);
}

bool KaLazPointReader::Read(KaScanPointArray& points, KaLasPointDecoder& decoder)
{
    const std::size_t start = points.size();
    const std::vector<KaLazLayout::Chunk>& chunks = m_layout.Chunks();
    std::vector<Outcome> outcomes;
    if (!Pass(chunks, points, decoder, outcomes)) {
        Fail(points.size() - start);
        return false;
    }
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].kept)
            failed.push_back(i);
    }
    // Where the chunk size fits none of the chunks of a fixed size before the last, it is damaged: each chunk may
    // hold any count its bytes can hold, and decoding runs of them one after the other gives nothing. Otherwise
    // runs are decoded again, and the last chunk's count (from the header's) may be wrong.
    std::size_t beforeLast = 0;
    std::size_t failedBeforeLast = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].vouch != KaLazLayout::Vouch::Table || m_layout.ChunkSize() == KaLazVlr::kVariableChunks
            || chunks[i].number + 1 == m_layout.ChunkCount())
            continue;
        ++beforeLast;
        failedBeforeLast += outcomes[i].kept ? 0 : 1;
    }
    const bool sizeDamaged = beforeLast > 0 && failedBeforeLast == beforeLast;
    if (!failed.empty()
        && ((!sizeDamaged && !Retry(failed, points, decoder, start, outcomes))
            || !Seek(points, decoder, start, outcomes, sizeDamaged)))
        return false;
    std::vector<std::size_t> numbers;
    std::uint64_t lost = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        // A layered chunk whose layers ended before its own count but not before the count vouched for is whole.
        if (outcomes[i].kept && (!outcomes[i].cut || (chunks[i].counted > 0 && outcomes[i].points >= chunks[i].counted)))
            continue;
        numbers.push_back(chunks[i].number);
        lost += chunks[i].counted - std::min<std::uint64_t>(chunks[i].counted, outcomes[i].points);
    }
    if (!numbers.empty())
        m_damage = laz_point_reader::DamagedChunks(numbers, m_layout.ChunkCount(), lost);
    return true;
}
