// What the LAZ import makes of damaged files: the test files simple.laz (points coded one by one) and
// 1_4_w_evlr.laz (layered), each alone, as files of 40 chunks of distinct points and as larger files, cut, with
// counts, bounds, chunk tables, chunk headers and point data changed, empty, and a named pipe in place of the
// file. Each file is imported in a process of its own (this program started again); the table gives the message
// logged, the points kept against the undamaged file (kept in order and bit for bit, or invented), the peak
// memory of the importing process and of the decoder (Node.js) it started, and the time.
// Usage: pointcloud_damage [filter] (run by hand, like the benchmarks); only files whose name or damage holds the
// filter text.

#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"
#include "tests/core/pointcloud/LazTestFiles.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The program runs in two roles. Started normally, main builds an intact file for each entry of
// its list, writes the LAS twin with the same points beside it, applies one damage at a time to a
// copy of the bytes and prints the first two columns of a row. ImportInProcess then starts the
// program again with --import, and ImportOne finishes that row on the same standard output. The
// damages find their targets through FirstChunk and TableAt, which count on the layout of the
// intact file, so a change that needs another layout builds the file anew.
extern char** environ;

namespace {

// Copy k of a chunk lies k steps further in x.
constexpr std::int32_t kStep = 100000;

// Keeps the texts logged.
class TextLogger : public KaLogger {
public:
    TextLogger() { SetLevel(5); }
    int Log(int /*level*/, const wchar_t* text) override
    {
        std::string line = wstring2string(text);
        const std::size_t colon = line.find(": ");
        texts += (texts.empty() ? "" : " / ") + (colon == std::string::npos ? line : line.substr(colon + 2));
        // A newline left at the end would break the table row in two.
        while (!texts.empty() && texts.back() == '\n')
            texts.pop_back();
        return 0;
    }
    std::string texts;
};

// The import of one file, in this process: its line of the table from the result on.
int ImportOne(const std::string& path, const std::string& twin)
{
    TextLogger logger;
    KaMasterLogger master;
    master.SetFormat(L"$mesg");
    master.AddLogger(&logger);
    KaApplicationLogger::RegisterMasterLogger(&master);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    const auto start = std::chrono::steady_clock::now();
    const bool whole = container.ReadLasLazFile(string2wstring(path), result);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The importing process's own peak (the peak that getrusage gives for it would hold the memory of the
    // process that started it, whose memory it shared until it ran this program), and the decoder's.
    double selfPeak = 0;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    for (char line[256]; status && std::fgets(line, sizeof line, status);) {
        // VmHWM is given in kB, hence the division by 1024. Without /proc the peak stays 0 and the
        // row is still printed.
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            selfPeak = std::strtod(line + 6, nullptr) / 1024;
    }
    if (status)
        std::fclose(status);
    // Counts only children that have ended and been waited for, and gives the largest one's peak,
    // not a sum. If the import started no decoder, the column shows 0.
    rusage children = {};
    ::getrusage(RUSAGE_CHILDREN, &children);
    // A copy, since the reference import below may add its own texts to the logger.
    const std::string message = logger.texts;
    // Kept points against the undamaged file's: each one of its points (bit for bit), or invented.
    KaPointCloudContainer reference;
    KaPointCloudReadResult referenceResult;
    // Should the twin not load, the undamaged count is 0 and every point kept is listed as
    // invented.
    reference.ReadLasLazFile(string2wstring(twin), referenceResult);
    const KaPointCloud* undamaged = referenceResult.clouds.empty() ? nullptr : referenceResult.clouds.front();
    const KaPointCloud* cloud = result.clouds.empty() ? nullptr : result.clouds.front();
    const std::size_t all = undamaged ? undamaged->Size() : 0;
    const std::size_t kept = cloud ? cloud->Size() : 0;
    // Counts how often each point occurs, because files may hold equal points. If the twin has a
    // point twice and the import yields it three times, two are genuine and the third is invented.
    // The order of the points plays no part in the match.
    std::unordered_map<std::string, std::size_t> genuine;
    // The raw bytes of three doubles and the colour word, 28 in all. Comparing bytes rather than
    // values makes a difference in the last bit count, and lets even a NaN coordinate be looked
    // up.
    const auto key = [](const KaScanPoint3d& p) {
        const double xyz[3] = {p.x, p.y, p.z};
        const std::uint32_t colour = p.GetColorWord();
        std::string bytes(reinterpret_cast<const char*>(xyz), sizeof xyz);
        return bytes.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    };
    for (std::size_t i = 0; i < all; ++i)
        ++genuine[key(undamaged->Points()[i])];
    std::size_t invented = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        const auto found = genuine.find(key(cloud->Points()[i]));
        if (found == genuine.end() || found->second == 0)
            ++invented;
        else
            --found->second;
    }
    // Continues the row whose file and damage columns the parent has already printed, and ends it
    // with the newline.
    std::printf("| %s | %s | %zu of %zu | %s | %.0f MB | %.0f MB | %.2f s |\n",
                whole ? "read" : ("error " + std::to_string(result.error)).c_str(), message.empty() ? "-" : message.c_str(),
                kept - invented, all, invented == 0 ? "none" : std::to_string(invented).c_str(),
                selfPeak, static_cast<double>(children.ru_maxrss) / 1024, seconds);
    return 0;
}

// Runs this program on the file in a process of its own.
void ImportInProcess(const std::string& path, const std::string& twin)
{
    // The parent's half of the row must leave its buffer before the child writes. With output sent
    // to a file it would otherwise land after the child's half.
    std::fflush(stdout);
    std::vector<std::string> arguments = {"pointcloud_damage", "--import", path, twin};
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must stay unchanged until the
    // spawn is done.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("| (not started) |\n");
        return;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // ImportOne returns 0 whatever the import's result, so a signal or another exit code means
    // that the row was not finished.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("| (the import crashed) |\n");
}

// One undamaged file and what the damages need to know about it. las holds the bytes of the
// uncompressed twin, where BoundsShort can read coordinates directly. sample describes a single
// copy, so totals are its values times copies.
struct Source {
    std::string name;
    laztest::LazSample sample;
    std::string las;
    std::size_t copies;
};

// One row's change, made in place on a copy of the intact bytes. The text in what is more than a
// label: the filter searches it and largeDamages in main picks entries by it.
struct Damage {
    using Change = std::function<void(std::string& bytes, const Source& source)>;
    std::string what;
    Change apply;
    // Only for files of many chunks, or only for layered ones.
    bool manyChunks = false;
    bool layeredOnly = false;
};

// Flips the bits set in mask, so any mask but 0 is sure to change the byte. The position is not
// checked and must lie inside bytes.
void Flip(std::string& bytes, std::size_t at, unsigned char mask)
{
    bytes[at] = static_cast<char>(bytes[at] ^ mask);
}

// For fixed places in the LAS header. Byte 6 of a little-endian double holds the top four bits of
// the fraction in its lower half, so a flip there gives a wrong but plausible number: mask 0x04 on
// a max x of 1000.0 gives 872.0.
Damage::Change FlipAt(std::size_t at, unsigned char mask)
{
    return [at, mask](std::string& bytes, const Source&) { Flip(bytes, at, mask); };
}

// The point data opens with the 8-byte offset of the chunk table, and the first chunk follows it.
std::size_t FirstChunk(const Source& s)
{
    return s.sample.PointOffset() + 8;
}

// Holds only while all chunks have the size of the sample's chunk, as in the intact file. With the
// first chunk at 1008 and 40 chunks of 5000 bytes, the table starts at 201008.
std::size_t TableAt(const Source& s)
{
    return FirstChunk(s) + s.sample.Chunk().size() * s.copies;
}

// Tells the two samples apart by the 30-byte record of point format 6. Layered formats with more
// fields have longer records, so another sample may need another test.
bool Layered(const Source& s)
{
    return s.sample.RecordLength() == 30;
}

std::string Intact(const Source& s)
{
    return s.copies == 1 ? s.sample.File() : s.sample.Repeated(s.copies, false, kStep);
}

// Sets the largest x so that the given number of the file's largest x values lie beyond it (by more than a step
// of the scale), taken from its LAS twin's records.
void BoundsShort(std::string& bytes, const Source& s, std::size_t outside)
{
    // Offsets in the LAS header: 96 start of the points, 105 record length, 131 scale of x, 155
    // offset of x, 179 largest x.
    const std::uint32_t offset = laztest::Get<std::uint32_t>(s.las, 96);
    const std::uint16_t length = laztest::Get<std::uint16_t>(s.las, 105);
    const double scale = laztest::Get<double>(s.las, 131);
    const double shift = laztest::Get<double>(s.las, 155);
    std::vector<std::int32_t> xs;
    for (std::size_t at = offset; at + length <= s.las.size(); at += length)
        xs.push_back(laztest::Get<std::int32_t>(s.las, at));
    std::sort(xs.begin(), xs.end(), std::greater<>());
    // The new bound goes midway between neighbours at least 4 raw units apart, so it stays 2 units
    // clear of both and rounding cannot move a point across. Asked for 1 point outside with x
    // values 1000, 998, 990, the gap of 2 is passed over, k becomes 2 and the bound is 994: two
    // points lie outside, one more than asked.
    std::size_t k = std::max<std::size_t>(outside, 1);
    while (k < xs.size() && xs[k - 1] - xs[k] < 4)
        ++k;
    // Without a wide enough gap the file stays undamaged, and its row shows an ordinary import.
    if (k >= xs.size())
        return;
    laztest::Set<double>(bytes, 179, (xs[k - 1] + xs[k]) / 2.0 * scale + shift);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before everything else: a child that went on would create a folder and start the
    // whole table again.
    if (argc == 4 && std::strcmp(argv[1], "--import") == 0)
        return ImportOne(argv[2], argv[3]);
    const std::string filter = argc > 1 ? argv[1] : "";
    const std::string data = KASO_POINTCLOUD_DATA;
    // The process id keeps runs at the same time out of each other's files.
    const std::string folder = kaplat::TempFolder::Path() + "kaso-pointcloud-damage-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);

    const auto cut = [](int percent) {
        return [percent](std::string& b, const Source&) { b.resize(b.size() * static_cast<std::size_t>(percent) / 100); };
    };
    // Changes the point count that a layered chunk carries right after its first, uncompressed
    // point. With all the loop covers every chunk, otherwise only index 1, the second, so such a
    // damage must be marked manyChunks. A change of 0 does not mean "leave as is" but claims 1000
    // points for each byte: 5,000,000 for a chunk of 5000 bytes.
    const auto chunkCount = [](std::int64_t change, bool all) {
        return [change, all](std::string& b, const Source& s) {
            for (std::size_t k = all ? 0 : 1; k < (all ? s.copies : 2); ++k) {
                const std::size_t at = FirstChunk(s) + k * s.sample.Chunk().size() + s.sample.RecordLength();
                const std::int64_t count = change == 0 ? static_cast<std::int64_t>(s.sample.Chunk().size()) * 1000
                                                       : laztest::Get<std::uint32_t>(b, at) + change;
                laztest::Set<std::uint32_t>(b, at, static_cast<std::uint32_t>(count));
            }
        };
    };
    // The count is 64 bits wide at 247 in LAS 1.4 and 32 bits at 107 before that. A change of -1
    // becomes 2^64 - 1, and the unsigned sum wraps round to one less: 4000 points give 3999.
    const auto headerCount = [](std::int64_t change, std::uint64_t divisor) {
        return [change, divisor](std::string& b, const Source& s) {
            const std::uint64_t count = s.sample.Points() * s.copies / divisor + static_cast<std::uint64_t>(change);
            if (s.sample.CountAt() == 247)
                laztest::Set<std::uint64_t>(b, 247, count);
            else
                laztest::Set<std::uint32_t>(b, 107, static_cast<std::uint32_t>(count));
        };
    };
    const auto chunkSize = [](std::int32_t change) {
        return [change](std::string& b, const Source& s) {
            const std::size_t at = s.sample.ChunkSizeAt();
            laztest::Set<std::uint32_t>(b, at, laztest::Get<std::uint32_t>(b, at) + static_cast<std::uint32_t>(change));
        };
    };
    // Chunks of varying size whose table is gone, a header count of 2^40, every chunk claiming perByte points a
    // byte of it.
    const auto copc = [](std::uint32_t perByte) {
        return [perByte](std::string& b, const Source& s) {
            // This chunk size is LASzip's mark for chunks of varying size, whose point counts
            // stand in the chunk table, and that table is cut off below.
            laztest::Set<std::uint32_t>(b, s.sample.ChunkSizeAt(), 0xFFFFFFFFu);
            // By LASzip's convention -1 says that the offset is to be found in the last 8 bytes of
            // the file. After the cut those are point data.
            laztest::Set<std::int64_t>(b, s.sample.PointOffset(), -1);
            b.resize(TableAt(s));
            laztest::Set<std::uint64_t>(b, 247, std::uint64_t{1} << 40);
            for (std::size_t k = 0; k < s.copies; ++k)
                laztest::Set<std::uint32_t>(b, FirstChunk(s) + k * s.sample.Chunk().size() + s.sample.RecordLength(),
                                            static_cast<std::uint32_t>(s.sample.Chunk().size() * perByte));
        };
    };
    const std::vector<Damage> damages = {
        {"none", [](std::string&, const Source&) {}},
        {"cut at 50 %", cut(50)},
        {"cut at 90 %", cut(90)},
        {"cut at 99 %", cut(99)},
        {"count × 1000",
         [](std::string& b, const Source& s) {
             if (s.sample.CountAt() == 247)
                 laztest::Set<std::uint64_t>(b, 247, s.sample.Points() * s.copies * 1000);
             else
                 laztest::Set<std::uint32_t>(b, 107, static_cast<std::uint32_t>(s.sample.Points() * s.copies * 1000));
         }},
        {"count / 1000",
         [](std::string& b, const Source& s) {
             // Whole-number division: fewer than 1000 points give a count of 0.
             if (s.sample.CountAt() == 247)
                 laztest::Set<std::uint64_t>(b, 247, s.sample.Points() * s.copies / 1000);
             else
                 laztest::Set<std::uint32_t>(b, 107, static_cast<std::uint32_t>(s.sample.Points() * s.copies / 1000));
         }},
        {"header: point data offset + 16",
         [](std::string& b, const Source& s) {
             // Only the header changes, the data stays put. The reader is sent 8 bytes into the
             // first chunk and finds coded points where the table offset should be.
             laztest::Set<std::uint32_t>(b, 96, static_cast<std::uint32_t>(s.sample.PointOffset() + 16));
         }},
        {"header: bounds (max x) byte flipped", FlipAt(179 + 6, 0x04)},
        {"header: bounds: max x short, one point outside", [](std::string& b, const Source& s) { BoundsShort(b, s, 1); }},
        {"header: bounds: max x short, 1 % of points outside",
         [](std::string& b, const Source& s) { BoundsShort(b, s, s.sample.Points() * s.copies / 100); }},
        {"header: scale x byte flipped", FlipAt(131 + 6, 0x01)},
        {"header: format byte flipped", FlipAt(104, 0x01)},
        {"chunk table: chunk count flipped", [](std::string& b, const Source& s) { Flip(b, TableAt(s) + 4, 0x5A); }},
        {"chunk table: coded byte flipped", [](std::string& b, const Source& s) { Flip(b, TableAt(s) + 9, 0x5A); }},
        {"chunk table: first two entries swapped (chunks of other sizes)",
         [](std::string& b, const Source& s) {
             // Layered chunks padded to other sizes; chunks coded point by point cannot be, so there 700 bytes
             // move from the second entry to the first.
             std::vector<std::string> chunks;
             std::vector<std::uint32_t> table;
             for (std::size_t i = 0; i < s.copies; ++i) {
                 std::string chunk = Layered(s) ? s.sample.Padded(i * 50) : s.sample.Chunk();
                 // A chunk starts with its first point uncompressed, x in the first 4 bytes, and
                 // the others are coded relative to it. Raising this one value therefore moves the
                 // whole chunk: by 200000 for i = 2, as in the twin.
                 laztest::Set<std::int32_t>(chunk, 0, laztest::Get<std::int32_t>(chunk, 0) + static_cast<std::int32_t>(i) * kStep);
                 // The size has to be read before the chunk is moved away on the next line.
                 table.push_back(static_cast<std::uint32_t>(chunk.size()));
                 chunks.push_back(std::move(chunk));
             }
             // Both ways keep the sum of the two entries, so only the border between chunks 1 and
             // 2 is wrong and the third chunk is still found at its true place.
             if (Layered(s)) {
                 std::swap(table[0], table[1]);
             } else {
                 table[0] += 700;
                 table[1] -= 700;
             }
             // Assemble is given no bounds, so the intact file's largest x is saved before b is
             // replaced and put back afterwards. Otherwise the bounds could be a second damage in
             // the same row.
             const double maxX = laztest::Get<double>(b, 179);
             b = s.sample.Assemble(chunks, false, table);
             laztest::Set<double>(b, 179, maxX);
         },
         true},
        {"chunk table offset flipped", [](std::string& b, const Source& s) { Flip(b, s.sample.PointOffset() + 1, 0x20); }},
        {"chunk table left out", [](std::string& b, const Source& s) { b.resize(TableAt(s)); }},
        {"point data: byte flipped in chunk 1",
         [](std::string& b, const Source& s) { Flip(b, FirstChunk(s) + s.sample.Chunk().size() / 2, 0x10); }},
        {"first point of chunk 2: a byte of x flipped",
         [](std::string& b, const Source& s) { Flip(b, FirstChunk(s) + s.sample.Chunk().size() + 2, 0x40); }, true},
        {"first point of chunk 2: return numbers flipped",
         [](std::string& b, const Source& s) { Flip(b, FirstChunk(s) + s.sample.Chunk().size() + 14, 0x09); }, true},
        {"chunk 2 header: count + 1", chunkCount(1, false), true, true},
        {"chunk 2 header: count - 1", chunkCount(-1, false), true, true},
        {"chunk headers: 1000 points a byte", chunkCount(0, true), false, true},
        {"chunk size × 1000",
         [](std::string& b, const Source& s) {
             const std::size_t at = s.sample.ChunkSizeAt();
             laztest::Set<std::uint32_t>(b, at, laztest::Get<std::uint32_t>(b, at) * 1000);
         }},
        {"chunk size / 2",
         [](std::string& b, const Source& s) {
             const std::size_t at = s.sample.ChunkSizeAt();
             laztest::Set<std::uint32_t>(b, at, laztest::Get<std::uint32_t>(b, at) / 2);
         }},
        {"header count one short", headerCount(-1, 1)},
        {"header count one over", headerCount(1, 1)},
        {"header count halved", headerCount(0, 2)},
        {"header: scale x not a number", [](std::string& b, const Source&) { laztest::Set<double>(b, 131, std::nan("")); }},
        {"header: offset x infinite", [](std::string& b, const Source&) { laztest::Set<double>(b, 155, HUGE_VAL); }},
        {"header: scale x 0", [](std::string& b, const Source&) { laztest::Set<double>(b, 131, 0.0); }},
        {"chunk table offset beyond the file",
         [](std::string& b, const Source& s) { laztest::Set<std::int64_t>(b, s.sample.PointOffset(), static_cast<std::int64_t>(b.size()) * 1000); }},
        {"chunk table offset negative",
         [](std::string& b, const Source& s) { laztest::Set<std::int64_t>(b, s.sample.PointOffset(), -5); }},
        {"chunk table offset -1, no table at the end (writer stopped)",
         [](std::string& b, const Source& s) {
             laztest::Set<std::int64_t>(b, s.sample.PointOffset(), -1);
             b.resize(TableAt(s));
         }},
        {"chunk table offset inside the point data",
         [](std::string& b, const Source& s) {
             // An offset that passes any check against the file size yet leads to coded points:
             // with the first chunk at 1008 and the table at 6008 it is 3508.
             laztest::Set<std::int64_t>(b, s.sample.PointOffset(), static_cast<std::int64_t>((FirstChunk(s) + TableAt(s)) / 2));
         }},
        {"chunk table: entry 2 of 0 points (chunks of varying size)",
         [](std::string& b, const Source& s) {
             std::vector<std::string> chunks;
             std::vector<std::uint32_t> points(s.copies, static_cast<std::uint32_t>(s.sample.Points()));
             for (std::size_t i = 0; i < s.copies; ++i)
                 chunks.push_back(s.sample.Shifted(static_cast<std::int32_t>(i) * kStep));
             // The chunk itself stays in the file with all its points; only the table denies them,
             // while the header count set below still includes them.
             points[1] = 0;
             const double maxX = laztest::Get<double>(b, 179);
             b = s.sample.Assemble(chunks, true, {}, points);
             laztest::Set<std::uint64_t>(b, s.sample.CountAt(), s.sample.Points() * s.copies);
             if (s.sample.CountAt() == 107)
                 laztest::Set<std::uint32_t>(b, 107, static_cast<std::uint32_t>(s.sample.Points() * s.copies));
             laztest::Set<double>(b, 179, maxX);
         },
         true},
        {"chunk size - 1", chunkSize(-1)},
        {"chunk size + 1", chunkSize(1)},
        {"chunk size × 0.8", [](std::string& b, const Source& s) {
             const std::size_t at = s.sample.ChunkSizeAt();
             // Multiplied first to keep the fraction exact: 50,000 becomes 40,000.
             laztest::Set<std::uint32_t>(b, at, laztest::Get<std::uint32_t>(b, at) * 4 / 5);
         }},
        {"chunks 3, 7 and 10 damaged",
         [](std::string& b, const Source& s) {
             // Indexes from 0, so chunks 3, 7 and 10. manyChunks only promises two chunks; a new
             // file in the list with 2 to 9 copies would put these places beyond its chunks.
             for (const std::size_t k : {2, 6, 9})
                 Flip(b, FirstChunk(s) + k * s.sample.Chunk().size() + s.sample.Chunk().size() / 3, 0x5A);
         },
         true},
        {"layer byte flipped in chunk 2",
         [](std::string& b, const Source& s) { Flip(b, FirstChunk(s) + s.sample.Chunk().size() + s.sample.Chunk().size() / 2, 0x10); },
         true, true},
        {"one chunk claims 50 times its points, header and chunk size to match",
         [](std::string& b, const Source& s) {
             // The three counts agree with each other, so comparing them reveals nothing; only the
             // amount of data contradicts them. A sample of 100 points claims 5000.
             const std::uint32_t claim = static_cast<std::uint32_t>(s.sample.Points() * 50);
             laztest::Set<std::uint32_t>(b, FirstChunk(s) + s.sample.RecordLength(), claim);
             laztest::Set<std::uint32_t>(b, s.sample.ChunkSizeAt(), claim);
             laztest::Set<std::uint64_t>(b, s.sample.CountAt(), claim);
         },
         false, true},
        {"COPC-like: chunks of varying size, no table, count 2^40, 1000 points a byte claimed", copc(1000), false, true},
        {"COPC-like: chunks of varying size, no table, count 2^40, 10 points a byte claimed", copc(10), false, true},
        {"no points (count 0, empty chunk table)",
         [](std::string& b, const Source& s) { b = s.sample.Assemble({}, false); }},
    };

    std::printf("| file | damage | result | message | points kept (bit for bit) | invented | peak memory, import | "
                "peak memory, Node.js | time |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const struct {
        const char* name;
        const char* las;
        std::size_t copies;
        // Only the damages that concern memory and time.
        bool large;
    } files[] = {
        {"simple.laz", "simple.las", 1, false},       {"simple.laz", "simple.las", 40, false},
        {"1_4_w_evlr.laz", "1_4_w_evlr.las", 1, false}, {"1_4_w_evlr.laz", "1_4_w_evlr.las", 40, false},
        {"simple.laz", "simple.las", 110, false},     {"1_4_w_evlr.laz", "1_4_w_evlr.las", 400, true},
        {"simple.laz", "simple.las", 1900, true},     {"simple.laz", "simple.las", 3700, true},
    };
    // Compared with the damages' texts character by character. An entry renamed in only one of the
    // two lists drops out of the large files without a message.
    const std::vector<std::string> largeDamages = {"none", "count × 1000", "count / 1000",
                                                   "chunk table left out", "header count one short",
                                                   "chunk table offset -1, no table at the end (writer stopped)",
                                                   "COPC-like: chunks of varying size, no table, count 2^40, 1000 points a byte claimed",
                                                   "COPC-like: chunks of varying size, no table, count 2^40, 10 points a byte claimed",
                                                   "chunk headers: 1000 points a byte", "chunk size × 1000"};
    for (const auto& file : files) {
        Source source{file.name, laztest::LazSample(data + "/" + file.name), {}, file.copies};
        // Uses the same number of copies and the same step as Intact, since the import's points
        // are matched with this twin bit for bit.
        source.las = laztest::RepeatedLas(laztest::ReadFile(data + "/" + file.las), file.copies, kStep);
        const std::string twin = folder + "/twin.las";
        {
            std::FILE* out = std::fopen(twin.c_str(), "wb");
            // fclose is part of the check because buffered bytes may fail only there. It also has
            // to come before the first import, which reads the twin from disk.
            if (!out || std::fwrite(source.las.data(), 1, source.las.size(), out) != source.las.size() || std::fclose(out) != 0)
                return 1;
        }
        const std::string intact = Intact(source);
        const std::string name = std::string(file.name) + (file.copies == 1 ? "" : " × " + std::to_string(file.copies));
        for (const Damage& damage : damages) {
            // Skipping must happen before apply, as the changes do not check that the chunk they
            // aim at exists. The filter is matched against file name, a space and damage together,
            // so "× 40 cut" picks the three cuts of the files with 40 copies.
            if ((damage.manyChunks && file.copies < 2) || (damage.layeredOnly && !Layered(source))
                || (file.large && std::find(largeDamages.begin(), largeDamages.end(), damage.what) == largeDamages.end())
                || (!filter.empty() && (name + " " + damage.what).find(filter) == std::string::npos))
                continue;
            std::string bytes = intact;
            damage.apply(bytes, source);
            const std::string path = folder + "/damaged.laz";
            std::FILE* out = std::fopen(path.c_str(), "wb");
            if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
                return 1;
            // No newline here: the child, or ImportInProcess if the start fails, completes the
            // row.
            std::printf("| %s (%.1f MB) | %s ", name.c_str(), static_cast<double>(bytes.size()) / 1e6, damage.what.c_str());
            ImportInProcess(path, twin);
        }
        // Here the filter has to be part of the words "a named pipe"; a file name as filter leaves
        // this row out.
        if (file.copies == 40 && (filter.empty() || std::string("a named pipe").find(filter) != std::string::npos)) {
            // Nothing ever writes to this pipe. A plain open for reading would wait for a writer
            // for good, and the run with it, so the row is completed only if the import does not
            // wait.
            const std::string pipe = folder + "/pipe.laz";
            ::mkfifo(pipe.c_str(), 0600);
            std::printf("| %s | a named pipe in place of the file ", name.c_str());
            ImportInProcess(pipe, twin);
            // The next file with 40 copies makes its pipe under the same name, which mkfifo
            // refuses while the old one exists.
            std::filesystem::remove(pipe);
        }
    }
    std::error_code ec;
    // The form with an error code does not throw, so a folder that cannot be removed does not
    // spoil a finished table.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
