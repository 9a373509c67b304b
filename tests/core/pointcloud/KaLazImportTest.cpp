#include "core/pointcloud/KaLazChunkTable.h"
#include "core/pointcloud/KaLazChunkTableEncoder.h"
#include "core/pointcloud/KaLazVlr.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "tests/core/pointcloud/LazTestFiles.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// What an import gave.
struct Imported {
    bool whole = false;
    int error = 0;
    // The cloud it added, or null.
    const KaPointCloud* cloud = nullptr;
    std::string log;
};

Imported ImportLaz(KaPointCloudContainer& container, const std::wstring& path)
{
    const CapturedLog log;
    KaPointCloudReadResult result;
    Imported imported;
    imported.whole = container.ReadLasLazFile(path, result);
    imported.error = result.error;
    imported.cloud = result.clouds.empty() ? nullptr : result.clouds.back();
    imported.log = wstring2string(log.Text());
    EXPECT_EQ(imported.log.find("Exception"), std::string::npos) << imported.log;
    EXPECT_EQ(imported.log.find("memory access"), std::string::npos) << imported.log;
    return imported;
}

// The file's bytes written into the folder and imported.
Imported ImportBytes(KaPointCloudContainer& container, const ScopedTempFolder& folder, const std::string& bytes)
{
    WriteBytes(folder.Path("test.laz"), bytes);
    return ImportLaz(container, folder.WidePath("test.laz"));
}

// The points of a LAS file, which must read whole.
const KaPointCloud& ReadLas(KaPointCloudContainer& container, const std::wstring& path)
{
    const Imported imported = ImportLaz(container, path);
    EXPECT_TRUE(imported.whole) << imported.log;
    if (!imported.cloud) {
        static const KaPointCloud none;
        return none;
    }
    return *imported.cloud;
}

// The cloud's points are those of the LAS cloud from first on.
void ExpectPointsOf(const KaPointCloud& cloud, const KaPointCloud& las, std::size_t first, std::size_t n,
                    const std::string& what, std::size_t from = 0)
{
    ASSERT_LE(from + n, cloud.Size()) << what;
    ASSERT_LE(first + n, las.Size()) << what;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const KaScanPoint3d& a = cloud.Points()[from + i];
        const KaScanPoint3d& b = las.Points()[first + i];
        if (a.x != b.x || a.y != b.y || a.z != b.z || a.GetColorWord() != b.GetColorWord())
            ++differing;
    }
    EXPECT_EQ(differing, 0u) << what;
}

struct Sample {
    const char* laz;
    const char* las;
};

const Sample kPointwise = {"simple.laz", "simple.las"};
// Copy k of a sample's chunk lies k steps further in x, so that no two chunks hold the same points.
constexpr std::int32_t kStep = 100000;
const Sample kLayered = {"1_4_w_evlr.laz", "1_4_w_evlr.las"};

// The file of copies of the sample, changed, imported beside its LAS twin: read whole with the twin's points, or
// (read false) refused with no cloud and no point kept. Returns the import's log.
std::string ExpectReadAsTwinOrRefused(const Sample& sample, std::size_t copies, const std::string& bytes, bool read,
                                      const std::string& what)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(sample.las)), copies, kStep));
    KaPointCloudContainer container;
    const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
    const Imported imported = ImportBytes(container, folder, bytes);
    EXPECT_EQ(imported.whole, read) << what << ": " << imported.log;
    if (!read) {
        EXPECT_EQ(imported.cloud, nullptr) << what;
        EXPECT_NE(imported.log.find("damaged: holds 0 of"), std::string::npos) << what << ": " << imported.log;
    } else if (imported.cloud == nullptr || imported.cloud->Size() != las.Size()) {
        ADD_FAILURE() << what << ": " << (imported.cloud ? imported.cloud->Size() : 0) << " points, the twin has "
                      << las.Size();
    } else {
        ExpectPointsOf(*imported.cloud, las, 0, las.Size(), what);
    }
    return imported.log;
}

// The twin of copies of the sample and the import of the LAZ file's bytes, side by side.
struct Twins {
    Twins(const Sample& sample, std::size_t copies, const std::string& bytes)
    {
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(sample.las)), copies, kStep));
        las = &ReadLas(container, folder.WidePath("twin.las"));
        imported = ImportBytes(container, folder, bytes);
    }
    const ScopedTempFolder folder;
    KaPointCloudContainer container;
    const KaPointCloud* las = nullptr;
    Imported imported;
};

TEST(KaLazImport, LasAndLazGiveTheSamePoints)
{
    struct Case {
        Sample sample;
        std::size_t points;
        double first[3];
        double last[3];
    };
    const Case cases[] = {
        {kPointwise, 1065, {637012.24, 849028.31, 431.66}, {637342.85, 853240.32, 423.92}},
        {kLayered,
         1000,
         {1694510.3869346841, 1816497.966263977, 5598.3596128149675},
         {1694291.6363326558, 1816493.0662305846, 5597.089652537912}},
    };
    for (const Case& c : cases) {
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, DataFile(c.sample.las));
        const Imported laz = ImportLaz(container, DataFile(c.sample.laz));
        EXPECT_TRUE(laz.whole) << laz.log << " (tools/setup.sh installs Node.js and laz-perf)";
        EXPECT_EQ(laz.error, 0);
        ASSERT_NE(laz.cloud, nullptr) << c.sample.laz;
        ASSERT_EQ(las.Size(), c.points) << c.sample.las;
        ASSERT_EQ(laz.cloud->Size(), c.points) << c.sample.laz;
        ExpectPointsOf(*laz.cloud, las, 0, c.points, c.sample.laz);
        EXPECT_NEAR(las.Points().front().x, c.first[0], 1e-6);
        EXPECT_NEAR(las.Points().front().y, c.first[1], 1e-6);
        EXPECT_NEAR(las.Points().front().z, c.first[2], 1e-6);
        EXPECT_NEAR(las.Points().back().x, c.last[0], 1e-6);
        EXPECT_NEAR(las.Points().back().y, c.last[1], 1e-6);
        EXPECT_NEAR(las.Points().back().z, c.last[2], 1e-6);
        EXPECT_EQ(laz.cloud->GetName(), string2wstring(c.sample.laz));
    }
}

// simple.laz stores 8-bit colours, which are taken as they are. Its first point is stored as it is, and the
// colours of the others are coded against it: with that point's high bytes set to 0x12 every point has
// colours 0x12xx, and the file becomes the 16-bit fixture, which keeps the high-byte rule.
TEST(KaLazImport, ColourFixturesOfEightAndSixteenBits)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    std::string sixteen = laz.File();
    std::string sixteenLas = ReadBytes(DataPath(kPointwise.las));
    // Red, green and blue of a format 3 record, after 20 bytes of the point and 8 of its GPS time.
    const std::size_t highBytes[] = {29, 31, 33};
    for (const std::size_t at : highBytes)
        sixteen[laz.PointOffset() + 8 + at] = 0x12;
    for (std::size_t i = 0; i < laz.Points(); ++i) {
        for (const std::size_t at : highBytes)
            sixteenLas[227 + 34 * i + at] = 0x12;
    }
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("sixteen.las"), sixteenLas);
    KaPointCloudContainer container;
    const KaPointCloud& eightLas = ReadLas(container, DataFile(kPointwise.las));
    const KaPointCloud& eightLaz = ReadLas(container, DataFile(kPointwise.laz));
    const KaPointCloud& sixteenFromLas = ReadLas(container, folder.WidePath("sixteen.las"));
    const Imported imported = ImportBytes(container, folder, sixteen);
    ASSERT_NE(imported.cloud, nullptr) << imported.log;
    const KaPointCloud& sixteenFromLaz = *imported.cloud;
    ASSERT_EQ(sixteenFromLaz.Size(), laz.Points());
    ExpectPointsOf(eightLaz, eightLas, 0, laz.Points(), "8-bit colours");
    ExpectPointsOf(sixteenFromLaz, sixteenFromLas, 0, laz.Points(), "16-bit colours");
    // The first point: intensity 143 (8-bit as well), colour (68, 77, 88).
    EXPECT_EQ(eightLaz.Points()[0].GetColorWord(), 68u | 77u << 8 | 88u << 16 | 143u << 24);
    std::size_t other = 0;
    for (std::size_t i = 0; i < laz.Points(); ++i) {
        const KaScanPoint3d& p = sixteenFromLaz.Points()[i];
        other += p.GetColor() == (0x12u | 0x12u << 8 | 0x12u << 16) ? 0 : 1;
        EXPECT_EQ(p.GetIntensityByte(), eightLaz.Points()[i].GetIntensityByte()) << i;
        EXPECT_EQ(p.GetFalseColor(), 0u) << i;
    }
    EXPECT_EQ(other, 0u);
}

// The test encoder codes a chunk table as LASzip does: the samples' own tables come out byte for byte.
TEST(KaLazImport, TheTestFilesChunkTablesAreCodedAsLaszipCodesThem)
{
    for (const Sample& sample : {kPointwise, kLayered}) {
        const laztest::LazSample laz(DataPath(sample.laz));
        const std::string table = KaLazChunkTableEncoder::Table({static_cast<std::uint32_t>(laz.Chunk().size())}, {});
        EXPECT_EQ(laz.File().substr(laz.TableAt(), table.size()), table) << sample.laz;
    }
}

// Chunks are decoded on all processors and assembled in file order: files of many chunks give the points of
// their LAS twins, bit for bit.
TEST(KaLazImport, FilesOfManyChunksGiveTheirPointsInFileOrder)
{
    struct Case {
        Sample sample;
        std::size_t copies;
        bool variable;
        // The chunk table's offset stands in the file's last bytes (written so by a writer that could not go
        // back), and the offset before the points is -1; chunks of varying size cannot be found without it.
        bool offsetAtEnd;
    };
    const Case cases[] = {
        {kPointwise, 37, false, false},
        {kPointwise, 5, true, false},
        {kLayered, 41, false, false},
        {kLayered, 6, true, false},
        {kPointwise, 7, true, true},
        {kLayered, 7, true, true},
    };
    for (const Case& c : cases) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies)
                                 + (c.variable ? ", chunks of varying size" : "")
                                 + (c.offsetAtEnd ? ", table offset at the end" : "");
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies, kStep));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        std::string bytes = laz.Repeated(c.copies, c.variable, kStep);
        if (c.offsetAtEnd) {
            const std::int64_t tableAt = laztest::Get<std::int64_t>(bytes, laz.PointOffset());
            laztest::Set<std::int64_t>(bytes, laz.PointOffset(), -1);
            bytes.append(8, '\0');
            laztest::Set<std::int64_t>(bytes, bytes.size() - 8, tableAt);
        }
        const Imported imported = ImportBytes(container, folder, bytes);
        EXPECT_TRUE(imported.whole) << what << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << what;
        ASSERT_EQ(imported.cloud->Size(), laz.Points() * c.copies) << what;
        ExpectPointsOf(*imported.cloud, las, 0, las.Size(), what);
    }
}

TEST(KaLazImport, WithoutTheDecoderALazFileGivesErrorThreeAndSaysWhatToInstall)
{
    struct Case {
        const char* variable;
        const char* value;
        const char* logged;
    };
    const Case cases[] = {
        {"KAVEMO_NODE_MODULES", "/nonexistent/node_modules", "laz-perf is missing: tools/setup.sh installs it"},
        {"PATH", "/nonexistent", "Node.js is missing: install the Debian packages"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment environment(c.variable, c.value);
        KaPointCloudContainer container;
        const Imported imported = ImportLaz(container, DataFile(kPointwise.laz));
        EXPECT_FALSE(imported.whole) << c.variable;
        EXPECT_EQ(imported.error, 3);
        EXPECT_EQ(container.First(), nullptr);
        EXPECT_NE(imported.log.find(c.logged), std::string::npos) << imported.log;
    }
}

// A header that announces more points than the chunks hold brings in no made-up point and loses no real one;
// the room made is what the chunks hold, and never more than a point every two bytes of the file.
TEST(KaLazImport, AHeaderCountBeyondTheChunksKeepsTheRealPoints)
{
    struct Case {
        Sample sample;
        std::size_t copies;
    };
    for (const Case& c : {Case{kPointwise, 1}, Case{kLayered, 1}, Case{kPointwise, 3}, Case{kLayered, 3}}) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::uint64_t real = laz.Points() * c.copies;
        std::string bytes = c.copies == 1 ? laz.File() : laz.Repeated(c.copies, false, kStep);
        if (laz.CountAt() == 247)
            laztest::Set<std::uint64_t>(bytes, 247, real * 1000);
        else
            laztest::Set<std::uint32_t>(bytes, 107, static_cast<std::uint32_t>(real * 1000));
        const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies);
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies, kStep));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        const Imported imported = ImportBytes(container, folder, bytes);
        EXPECT_FALSE(imported.whole) << what;
        EXPECT_EQ(imported.error, 3) << what;
        const std::string message =
            "damaged: holds " + std::to_string(real) + " of " + std::to_string(real * 1000) + " points";
        EXPECT_NE(imported.log.find(message), std::string::npos) << what << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << what;
        ASSERT_EQ(imported.cloud->Size(), real) << what;
        ExpectPointsOf(*imported.cloud, las, 0, real, what);
        // The samples' own chunk size exceeds their one chunk: room for at most a point every two bytes then.
        if (c.copies == 1)
            EXPECT_LE(imported.cloud->Points().capacity(), bytes.size() / 2) << what;
        else
            EXPECT_EQ(imported.cloud->Points().capacity(), real) << what;
    }
}

// A cut file keeps the points decoded from the bytes before the cut: whole chunks, and in chunks coded point
// by point also the points before the cut. A file that keeps none leaves no cloud; one cut only in its chunk
// table (1_4_w_evlr.laz at 99 %) keeps all.
TEST(KaLazImport, ACutFileKeepsThePointsBeforeTheCut)
{
    struct Case {
        Sample sample;
        std::size_t copies;
        // Part of the file kept, in percent.
        int percent;
        // Points kept at least: whole chunks before the cut.
        std::size_t atLeast;
        // Points kept at most.
        std::size_t atMost;
    };
    const Case cases[] = {
        {kPointwise, 1, 50, 1, 1064},
        {kPointwise, 1, 90, 1, 1064},
        {kPointwise, 1, 99, 1, 1064},
        {kLayered, 1, 50, 0, 0},
        {kLayered, 1, 90, 0, 0},
        {kLayered, 1, 99, 1000, 1000},
        {kPointwise, 8, 50, 3 * 1065, 4 * 1065},
        {kLayered, 8, 50, 3 * 1000, 4 * 1000},
        {kLayered, 8, 99, 7 * 1000, 7 * 1000},
    };
    for (const Case& c : cases) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::string whole = c.copies == 1 ? laz.File() : laz.Repeated(c.copies, false, kStep);
        const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies) + " cut at "
                                 + std::to_string(c.percent) + " %";
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies, kStep));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        const Imported imported = ImportBytes(container, folder, whole.substr(0, whole.size() * c.percent / 100));
        const bool all = c.atLeast == las.Size();
        EXPECT_EQ(imported.whole, all) << what;
        EXPECT_EQ(imported.error, all ? 0 : 3) << what;
        if (!all) {
            EXPECT_NE(imported.log.find("damaged: holds "), std::string::npos) << what << ": " << imported.log;
            EXPECT_NE(imported.log.find("of " + std::to_string(las.Size()) + " points"), std::string::npos)
                << what << ": " << imported.log;
        }
        const std::size_t kept = imported.cloud ? imported.cloud->Size() : 0;
        EXPECT_GE(kept, c.atLeast) << what;
        EXPECT_LE(kept, c.atMost) << what;
        EXPECT_EQ(imported.cloud == nullptr, kept == 0) << what;
        EXPECT_EQ(container.Size(), las.Size() + kept) << what;
        if (imported.cloud)
            ExpectPointsOf(*imported.cloud, las, 0, kept, what);
    }
}

// Damaged or unsupported LASzip records give a plain message and no cloud.
TEST(KaLazImport, LaszipRecordsThatCannotBeDecodedSaySo)
{
    const laztest::LazSample pointwise(DataPath(kPointwise.laz));
    const laztest::LazSample layered(DataPath(kLayered.laz));
    // The LASzip record's data begin 12 bytes before the chunk size; its items 22 bytes after it.
    const std::size_t record = pointwise.ChunkSizeAt() - 12;
    const std::size_t layeredRecord = layered.ChunkSizeAt() - 12;
    std::string waveforms = layered.File();
    waveforms[104] = static_cast<char>(0x80 | 10);
    laztest::Set<std::uint16_t>(waveforms, 105, 67);
    std::string withoutChunks = pointwise.File();
    laztest::Set<std::uint16_t>(withoutChunks, record, 1);
    std::string version1 = pointwise.File();
    laztest::Set<std::uint16_t>(version1, record + 34 + 4, 1);
    std::string version4 = layered.File();
    laztest::Set<std::uint16_t>(version4, layeredRecord + 34 + 4, 4);
    std::string coder = pointwise.File();
    laztest::Set<std::uint16_t>(coder, record + 2, 1);
    std::string noRecord = pointwise.File();
    noRecord[record - 54 + 2] = 'X';
    std::string items = pointwise.File();
    laztest::Set<std::uint16_t>(items, record + 34 + 6, 9);
    struct Case {
        const char* what;
        const std::string& bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"point format 10", waveforms, "not supported: LAZ of point format 10 (with waveform packets)"},
        {"compressor 1", withoutChunks, "not supported: LAZ compressed without chunks"},
        {"items of version 1", version1, "not supported: LAZ items of version 1"},
        {"items of version 4", version4, "not supported: LAZ items of version 4"},
        {"coder 1", coder, "not supported: LAZ coder 1"},
        {"no LASzip record", noRecord, "damaged: it has no LASzip record"},
        {"an item of another type", items, "damaged: its LASzip record lists items that do not fit point format 3"},
    };
    for (const Case& c : cases) {
        const ScopedTempFolder folder;
        KaPointCloudContainer container;
        const Imported imported = ImportBytes(container, folder, c.bytes);
        EXPECT_FALSE(imported.whole) << c.what;
        EXPECT_EQ(imported.error, 3) << c.what;
        EXPECT_EQ(container.First(), nullptr) << c.what;
        EXPECT_NE(imported.log.find(c.logged), std::string::npos) << c.what << ": " << imported.log;
    }
}

// Without a usable chunk table the chunks are found one after the other: from the chunks' own headers where
// they are layered, by decoding them in turn where they are coded point by point and of one size.
TEST(KaLazImport, ADamagedChunkTableIsDoneWithout)
{
    struct Case {
        Sample sample;
        bool variable;
        // Byte of the table changed, from its start.
        std::size_t at;
        // All points are read; else none.
        bool read;
    };
    const Case cases[] = {
        {kPointwise, false, 4, true},
        {kPointwise, false, 9, true},
        {kLayered, false, 9, true},
        {kLayered, true, 10, true},
        {kPointwise, true, 10, false},
    };
    for (const Case& c : cases) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::size_t copies = 6;
        std::string bytes = laz.Repeated(copies, c.variable, kStep);
        const std::size_t tableAt = laz.PointOffset() + 8 + laz.Chunk().size() * copies;
        bytes[tableAt + c.at] = static_cast<char>(bytes[tableAt + c.at] ^ 0x5A);
        const std::string what = std::string(c.sample.laz) + (c.variable ? ", chunks of varying size" : "")
                                 + ", table byte " + std::to_string(c.at);
        const std::string log = ExpectReadAsTwinOrRefused(c.sample, copies, bytes, c.read, what);
        if (!c.read) {
            EXPECT_NE(log.find("vary in size"), std::string::npos) << what << ": " << log;
        }
    }
}

// A damaged chunk table offset (far beyond the file, negative, -1 with no table at the end as a writer that
// stopped leaves it, or pointing into the chunks) costs nothing: the chunks are decoded one after the other from
// the start of the point data.
TEST(KaLazImport, ADamagedTableOffsetFallsBackToTheChunksOneAfterAnother)
{
    using Change = void (*)(std::string&, const laztest::LazSample&, std::size_t copies);
    const auto tableAt = [](const laztest::LazSample& s, std::size_t copies) {
        return s.PointOffset() + 8 + s.Chunk().size() * copies;
    };
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"beyond the file",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::int64_t>(b, s.PointOffset(), static_cast<std::int64_t>(b.size()) * 1000);
         }},
        {"negative", [](std::string& b, const laztest::LazSample& s, std::size_t) { laztest::Set<std::int64_t>(b, s.PointOffset(), -5); }},
        {"-1 and no table at the end",
         [](std::string& b, const laztest::LazSample& s, std::size_t copies) {
             laztest::Set<std::int64_t>(b, s.PointOffset(), -1);
             b.resize(s.PointOffset() + 8 + s.Chunk().size() * copies);
         }},
        {"into the middle of chunk 3",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::int64_t>(b, s.PointOffset(), static_cast<std::int64_t>(s.PointOffset() + 8 + s.Chunk().size() * 5 / 2));
         }},
        {"at the start of chunk 4",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::int64_t>(b, s.PointOffset(), static_cast<std::int64_t>(s.PointOffset() + 8 + s.Chunk().size() * 3));
         }},
    };
    for (const Sample& sample : {kPointwise, kLayered}) {
        const laztest::LazSample laz(DataPath(sample.laz));
        const std::size_t copies = 6;
        ASSERT_EQ(tableAt(laz, copies), laz.PointOffset() + 8 + laz.Chunk().size() * copies);
        for (const Case& c : cases) {
            std::string bytes = laz.Repeated(copies, false, kStep);
            c.change(bytes, laz, copies);
            ExpectReadAsTwinOrRefused(sample, copies, bytes, true, std::string(sample.laz) + ", table offset " + c.what);
        }
    }
}

// A LASzip record whose chunk size fits none of the chunks (one too few, one too many, four fifths), and a
// chunk table of varying sizes that gives a chunk 0 points, lose nothing: each chunk's count is found from its
// bytes, the count at which it ends exactly where they end.
TEST(KaLazImport, ChunkCountsThatFitNoChunkAreFoundFromTheBytes)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    const std::size_t copies = 6;
    const std::uint32_t size = static_cast<std::uint32_t>(laz.Points());
    for (const std::uint32_t chunkSize : {size - 1, size + 1, size * 4 / 5}) {
        std::string bytes = laz.Repeated(copies, false, kStep);
        laztest::Set<std::uint32_t>(bytes, laz.ChunkSizeAt(), chunkSize);
        ExpectReadAsTwinOrRefused(kPointwise, copies, bytes, true, "chunk size " + std::to_string(chunkSize));
    }
    std::vector<std::string> chunks;
    for (std::size_t i = 0; i < copies; ++i)
        chunks.push_back(laz.Shifted(static_cast<std::int32_t>(i) * kStep));
    std::vector<std::uint32_t> points(copies, size);
    points[1] = 0;
    std::string bytes = laz.Assemble(chunks, true, {}, points);
    laztest::Set<std::uint32_t>(bytes, 107, size * copies);
    laztest::Set<double>(bytes, 179, laztest::Get<double>(laz.Repeated(copies, false, kStep), 179));
    ExpectReadAsTwinOrRefused(kPointwise, copies, bytes, true, "chunk 2 of 0 points in a table of varying sizes");
}

// Layered chunks are decoded until one of their layers' bytes ends: a count no byte vouches for brings in no
// point and takes no memory. A chunk claiming fifty times its points, with header and chunk size to match, keeps
// its points; so do the chunks of a file of varying chunk sizes without its table, a header count of 2^40 and
// chunks that claim ten or a thousand points a byte, with room for no more than their real points.
TEST(KaLazImport, LayeredCountsNoByteVouchesForBringInNoPoint)
{
    const laztest::LazSample laz(DataPath(kLayered.laz));
    const std::uint32_t real = static_cast<std::uint32_t>(laz.Points());
    const std::size_t first = laz.PointOffset() + 8;
    {
        std::string bytes = laz.File();
        laztest::Set<std::uint32_t>(bytes, first + laz.RecordLength(), real * 50);
        laztest::Set<std::uint32_t>(bytes, laz.ChunkSizeAt(), real * 50);
        laztest::Set<std::uint64_t>(bytes, laz.CountAt(), real * 50);
        const Twins twins(kLayered, 1, bytes);
        EXPECT_NE(twins.imported.log.find("damaged: holds 1000 of 50000 points (chunk 1 of 1 is damaged, 49000 points lost)"),
                  std::string::npos)
            << twins.imported.log;
        ASSERT_NE(twins.imported.cloud, nullptr);
        ASSERT_EQ(twins.imported.cloud->Size(), real);
        ExpectPointsOf(*twins.imported.cloud, *twins.las, 0, real, "fifty times its points");
    }
    const std::size_t copies = 8;
    for (const std::uint32_t perByte : {10u, 1000u}) {
        std::string bytes = laz.Repeated(copies, false, kStep);
        laztest::Set<std::uint32_t>(bytes, laz.ChunkSizeAt(), KaLazVlr::kVariableChunks);
        laztest::Set<std::int64_t>(bytes, laz.PointOffset(), -1);
        bytes.resize(first + laz.Chunk().size() * copies);
        laztest::Set<std::uint64_t>(bytes, laz.CountAt(), std::uint64_t{1} << 40);
        for (std::size_t k = 0; k < copies; ++k)
            laztest::Set<std::uint32_t>(bytes, first + k * laz.Chunk().size() + laz.RecordLength(),
                                        static_cast<std::uint32_t>(laz.Chunk().size()) * perByte);
        const std::string what = "no table, count 2^40, " + std::to_string(perByte) + " points a byte";
        const Twins twins(kLayered, copies, bytes);
        EXPECT_EQ(twins.imported.error, 3) << what;
        EXPECT_NE(twins.imported.log.find("damaged: holds 8000 of 1099511627776 points"), std::string::npos)
            << what << ": " << twins.imported.log;
        ASSERT_NE(twins.imported.cloud, nullptr) << what;
        ASSERT_EQ(twins.imported.cloud->Size(), twins.las->Size()) << what;
        ExpectPointsOf(*twins.imported.cloud, *twins.las, 0, twins.las->Size(), what);
        // Room made ahead: a point every few bytes at most.
        EXPECT_LE(twins.imported.cloud->Points().capacity(), bytes.size()) << what;
    }
}

// Every damaged chunk is counted in one message, with the points lost.
TEST(KaLazImport, OneMessageCountsEveryDamagedChunk)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    const std::size_t copies = 14;
    const std::size_t size = laz.Chunk().size();
    std::string bytes = laz.Repeated(copies, false, kStep);
    for (const std::size_t k : {2, 6, 9})
        bytes[laz.PointOffset() + 8 + k * size + size / 3] ^= 0x5A;
    const Twins twins(kPointwise, copies, bytes);
    EXPECT_NE(twins.imported.log.find("damaged: holds 11715 of 14910 points (chunks 3, 7 and 10 of 14 are damaged, "
                                      "3195 points lost)"),
              std::string::npos)
        << twins.imported.log;
    ASSERT_NE(twins.imported.cloud, nullptr);
    ASSERT_EQ(twins.imported.cloud->Size(), 11 * laz.Points());
}

// A header scale or offset that is not a finite number, or a scale of 0, gives no coordinates: LAS and LAZ are
// refused with a message and no cloud.
TEST(KaLazImport, AScaleOrOffsetThatIsNoNumberIsDamage)
{
    struct Case {
        std::size_t at;
        double value;
        const char* logged;
    };
    const Case cases[] = {
        {131, std::nan(""), "damaged: its header's scale in x is not a number"},
        {147, 0.0, "damaged: its header's scale in z is 0"},
        {163, HUGE_VAL, "damaged: its header's offset in y is infinite"},
    };
    for (const Sample& sample : {kPointwise, kLayered}) {
        for (const bool compressed : {true, false}) {
            for (const Case& c : cases) {
                std::string bytes = ReadBytes(DataPath(compressed ? sample.laz : sample.las));
                laztest::Set<double>(bytes, c.at, c.value);
                const std::string what = std::string(compressed ? sample.laz : sample.las) + ": " + c.logged;
                const ScopedTempFolder folder;
                WriteBytes(folder.Path(compressed ? "test.laz" : "test.las"), bytes);
                KaPointCloudContainer container;
                const Imported imported = ImportLaz(container, folder.WidePath(compressed ? "test.laz" : "test.las"));
                EXPECT_FALSE(imported.whole) << what;
                EXPECT_EQ(imported.error, 3) << what;
                EXPECT_EQ(container.First(), nullptr) << what;
                EXPECT_NE(imported.log.find(c.logged), std::string::npos) << what << ": " << imported.log;
            }
        }
    }
}

// A chunk size or header fields that do not fit the chunks bring in no made-up point: chunks of points coded
// one by one are then decoded until their bytes end; bounds that miss the chunks where the chunk table
// confirms them are not used; chunks found at a wrong point data offset give nothing.
TEST(KaLazImport, HeaderFieldsThatDoNotFitTheChunksBringInNoMadeUpPoints)
{
    using Change = void (*)(std::string&, const laztest::LazSample&);
    struct Case {
        const char* what;
        Sample sample;
        Change change;
        bool read;
    };
    const Change times1000 = [](std::string& b, const laztest::LazSample& s) {
        laztest::Set<std::uint32_t>(b, s.ChunkSizeAt(), laztest::Get<std::uint32_t>(b, s.ChunkSizeAt()) * 1000);
    };
    const Change half = [](std::string& b, const laztest::LazSample& s) {
        laztest::Set<std::uint32_t>(b, s.ChunkSizeAt(), laztest::Get<std::uint32_t>(b, s.ChunkSizeAt()) / 2);
    };
    const Change offsetPlus16 = [](std::string& b, const laztest::LazSample&) {
        laztest::Set<std::uint32_t>(b, 96, laztest::Get<std::uint32_t>(b, 96) + 16);
    };
    // The largest x becomes the smallest.
    const Change narrowed = [](std::string& b, const laztest::LazSample&) {
        laztest::Set<double>(b, 179, laztest::Get<double>(b, 187));
    };
    const Case cases[] = {
        {"chunk size × 1000", kPointwise, times1000, true},
        {"chunk size / 2", kPointwise, half, true},
        {"chunk size / 2", kLayered, half, true},
        {"point data offset + 16", kPointwise, offsetPlus16, false},
        {"point data offset + 16", kLayered, offsetPlus16, false},
        {"largest x made the smallest", kPointwise, narrowed, true},
        {"largest x made the smallest", kLayered, narrowed, true},
    };
    for (const Case& c : cases) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::size_t copies = 6;
        std::string bytes = laz.Repeated(copies, false, kStep);
        c.change(bytes, laz);
        const std::string what = std::string(c.sample.laz) + ", " + c.what;
        ExpectReadAsTwinOrRefused(c.sample, copies, bytes, c.read, what);
    }
}


// The header's count is a claim: one too few, one too many, half of it or a thousandth keeps every point the
// chunks hold, bit for bit, none more, and says what the header gives. The count tells the last chunk's points
// where the chunks are of a fixed size: the count that chunk ends with is found from its bytes.
TEST(KaLazImport, AHeaderCountThatDiffersFromTheChunksLosesNoPoint)
{
    struct Case {
        Sample sample;
        std::size_t copies;
    };
    for (const Case& c : {Case{kPointwise, 1}, Case{kPointwise, 40}, Case{kLayered, 1}, Case{kLayered, 40}}) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::uint64_t real = laz.Points() * c.copies;
        for (const std::uint64_t announced : {real - 1, real + 1, real / 2, real / 1000}) {
            std::string bytes = c.copies == 1 ? laz.File() : laz.Repeated(c.copies, false, kStep);
            if (laz.CountAt() == 247)
                laztest::Set<std::uint64_t>(bytes, 247, announced);
            else
                laztest::Set<std::uint32_t>(bytes, 107, static_cast<std::uint32_t>(announced));
            const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies) + ", header count "
                                     + std::to_string(announced);
            const Twins twins(c.sample, c.copies, bytes);
            EXPECT_FALSE(twins.imported.whole) << what;
            EXPECT_EQ(twins.imported.error, 3) << what;
            const std::string told = announced < real ? "damaged: its header gives " + std::to_string(announced)
                                                            + " points, it holds " + std::to_string(real)
                                                      : "damaged: holds " + std::to_string(real) + " of "
                                                            + std::to_string(announced) + " points";
            EXPECT_NE(twins.imported.log.find(told), std::string::npos) << what << ": " << twins.imported.log;
            ASSERT_NE(twins.imported.cloud, nullptr) << what;
            ASSERT_EQ(twins.imported.cloud->Size(), real) << what;
            ExpectPointsOf(*twins.imported.cloud, *twins.las, 0, real, what);
        }
    }
}

// Damage inside a chunk of points coded one by one costs that chunk only: its decoder does not end where its
// bytes end (or runs out of them), so none of its points is kept, and the chunks after it are decoded from
// their own offsets.
TEST(KaLazImport, DamageInAChunkCostsThatChunkOnly)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    const std::size_t chunk = laz.Points();
    const std::size_t size = laz.Chunk().size();
    const std::size_t first = laz.PointOffset() + 8;
    struct Case {
        const char* what;
        // Bytes flipped, from the first chunk's start.
        std::vector<std::size_t> at;
        // Chunks (from 0) left out.
        std::vector<std::size_t> lost;
        const char* logged;
    };
    const Case cases[] = {
        {"a coded byte a third into chunk 2", {size + size / 3}, {1}, "(chunk 2 of 4 is damaged, 1065 points lost)"},
        {"the return numbers of chunk 3's first point", {2 * size + 14}, {2}, "(chunk 3 of 4 is damaged, 1065 points lost)"},
        {"coded bytes in chunks 2 and 3", {size + 100, 2 * size + 2000}, {1, 2}, "(chunks 2 and 3 of 4 are damaged, 2130 points lost)"},
        {"a coded byte of chunk 1", {size / 2}, {0}, "(chunk 1 of 4 is damaged, 1065 points lost)"},
        {"a coded byte of chunk 4", {3 * size + size / 2}, {3}, "(chunk 4 of 4 is damaged, 1065 points lost)"},
    };
    for (const Case& c : cases) {
        std::string bytes = laz.Repeated(4, false, kStep);
        for (const std::size_t at : c.at)
            bytes[first + at] = static_cast<char>(bytes[first + at] ^ 0x5A);
        const Twins twins(kPointwise, 4, bytes);
        const Imported& imported = twins.imported;
        EXPECT_FALSE(imported.whole) << c.what;
        EXPECT_EQ(imported.error, 3) << c.what;
        const std::string message =
            "damaged: holds " + std::to_string((4 - c.lost.size()) * chunk) + " of " + std::to_string(4 * chunk) + " points " + c.logged;
        EXPECT_NE(imported.log.find(message), std::string::npos) << c.what << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << c.what;
        ASSERT_EQ(imported.cloud->Size(), (4 - c.lost.size()) * chunk) << c.what;
        std::size_t from = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::find(c.lost.begin(), c.lost.end(), k) != c.lost.end())
                continue;
            ExpectPointsOf(*imported.cloud, *twins.las, k * chunk, chunk, std::string(c.what) + ", chunk " + std::to_string(k + 1), from);
            from += chunk;
        }
        EXPECT_EQ(imported.log.find("outside the bounds"), std::string::npos) << c.what << ": " << imported.log;
    }
}

// A chunk table whose byte counts add up to the point data but do not fit the chunks (two of them swapped, or
// bytes moved from one to the next) is done without: the chunks are decoded one after the other, and every
// point is read.
TEST(KaLazImport, ATableWhoseEntriesDoNotFitTheChunksIsDoneWithout)
{
    const laztest::LazSample pointwise(DataPath(kPointwise.laz));
    const laztest::LazSample layered(DataPath(kLayered.laz));
    const std::size_t copies = 6;
    struct Case {
        const char* what;
        Sample sample;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const std::size_t second : {std::size_t{1}, copies - 1}) {
        std::vector<std::string> chunks;
        for (std::size_t i = 0; i < copies; ++i)
            chunks.push_back(pointwise.Shifted(static_cast<std::int32_t>(i) * kStep));
        std::vector<std::uint32_t> table(copies, static_cast<std::uint32_t>(pointwise.Chunk().size()));
        table[second - 1] += 700;
        table[second] -= 700;
        cases.push_back({second == 1 ? "points coded one by one, 700 bytes moved from chunk 2 to chunk 1"
                                     : "points coded one by one, 700 bytes moved from the last chunk to the one before",
                         kPointwise, pointwise.Assemble(chunks, false, table)});
    }
    for (const std::size_t second : {std::size_t{1}, copies - 1}) {
        std::vector<std::string> chunks;
        std::vector<std::uint32_t> table;
        for (std::size_t i = 0; i < copies; ++i) {
            std::string chunk = layered.Padded(i * 50);
            laztest::Set<std::int32_t>(chunk, 0, laztest::Get<std::int32_t>(chunk, 0) + static_cast<std::int32_t>(i) * kStep);
            table.push_back(static_cast<std::uint32_t>(chunk.size()));
            chunks.push_back(std::move(chunk));
        }
        std::swap(table[second - 1], table[second]);
        cases.push_back({second == 1 ? "layered, the first two entries swapped" : "layered, the last two entries swapped",
                         kLayered, layered.Assemble(chunks, false, table)});
    }
    for (const Case& c : cases)
        ExpectReadAsTwinOrRefused(c.sample, copies, c.bytes, true, c.what);
}

// A layered chunk's own count of points is overruled where the chunk size and the header's count fit the
// chunks (and, for chunks of varying size, by the table's count where the table's counts add up to the
// header's): a count one too high or too low, 0, or a thousand points a byte reads every point, and no other.
TEST(KaLazImport, LayeredChunkCountsThatDoNotFitAreOverruled)
{
    const laztest::LazSample laz(DataPath(kLayered.laz));
    const std::size_t copies = 3;
    const std::uint32_t points = static_cast<std::uint32_t>(laz.Points());
    const std::uint32_t perByte = static_cast<std::uint32_t>(laz.Chunk().size()) * 1000;
    for (const bool variable : {false, true}) {
        for (const std::uint32_t count : {points + 1, points - 1, 0u, perByte, 0xFFFFFFF0u}) {
            std::string bytes = laz.Repeated(copies, variable, kStep);
            // The second chunk's number of points follows its raw first point.
            laztest::Set<std::uint32_t>(bytes, laz.PointOffset() + 8 + laz.Chunk().size() + laz.RecordLength(), count);
            const std::string what = std::string(variable ? "chunks of varying size" : "chunks of one size")
                                     + ", chunk 2 claims " + std::to_string(count) + " points";
            ExpectReadAsTwinOrRefused(kLayered, copies, bytes, true, what);
        }
    }
    // Every chunk claims a thousand points a byte and the header a thousand times its count: the chunk size
    // still holds, and no chunk gives more points than it; the room made stays within the file's bytes.
    std::string bytes = laz.Repeated(copies, false, kStep);
    for (std::size_t k = 0; k < copies; ++k)
        laztest::Set<std::uint32_t>(bytes, laz.PointOffset() + 8 + k * laz.Chunk().size() + laz.RecordLength(), perByte);
    laztest::Set<std::uint64_t>(bytes, laz.CountAt(), copies * points * 1000);
    const Twins twins(kLayered, copies, bytes);
    EXPECT_FALSE(twins.imported.whole);
    EXPECT_NE(twins.imported.log.find("damaged: holds 3000 of 3000000 points"), std::string::npos) << twins.imported.log;
    ASSERT_NE(twins.imported.cloud, nullptr);
    ASSERT_EQ(twins.imported.cloud->Size(), twins.las->Size());
    ExpectPointsOf(*twins.imported.cloud, *twins.las, 0, twins.las->Size(), "a thousand points a byte and a count to match");
    EXPECT_EQ(twins.imported.cloud->Points().capacity(), twins.las->Size());
}

// A layered chunk whose layers do not add up to the bytes the table gives it is left out; the chunks around
// it are read whole.
TEST(KaLazImport, ALayeredChunkWhoseLayersDoNotFitIsLeftOut)
{
    const laztest::LazSample laz(DataPath(kLayered.laz));
    const std::size_t copies = 3;
    const std::size_t chunk = laz.Points();
    // The second chunk's first layer's byte count follows its raw first point and its number of points.
    const std::size_t layer = laz.PointOffset() + 8 + laz.Chunk().size() + laz.RecordLength() + 4;
    for (const std::int32_t change : {1, -1, 1 << 20}) {
        std::string bytes = laz.Repeated(copies, false, kStep);
        laztest::Set<std::uint32_t>(bytes, layer, laztest::Get<std::uint32_t>(bytes, layer) + static_cast<std::uint32_t>(change));
        const std::string what = "the first layer " + std::to_string(change) + " bytes";
        const Twins twins(kLayered, copies, bytes);
        const Imported& imported = twins.imported;
        EXPECT_FALSE(imported.whole) << what;
        EXPECT_NE(imported.log.find("damaged: holds 2000 of 3000 points (chunk 2 of 3 is damaged)"), std::string::npos)
            << what << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << what;
        ASSERT_EQ(imported.cloud->Size(), 2 * chunk) << what;
        ExpectPointsOf(*imported.cloud, *twins.las, 0, chunk, what + ", chunk 1");
        ExpectPointsOf(*imported.cloud, *twins.las, 2 * chunk, chunk, what + ", chunk 3", chunk);
    }
}

// The header's bounds decide nothing: bounds written a little short (rounded) keep every point, bit for bit,
// in LAZ as in LAS, and the points outside them are told once, with their number, as a warning.
TEST(KaLazImport, BoundsWrittenShortKeepEveryPointAndTellHowManyLieOutside)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    const std::size_t copies = 10;
    const ScopedTempFolder folder;
    const std::string las = laztest::RepeatedLas(ReadBytes(DataPath(kPointwise.las)), copies, kStep);
    WriteBytes(folder.Path("twin.las"), las);
    KaPointCloudContainer container;
    const KaPointCloud& twin = ReadLas(container, folder.WidePath("twin.las"));
    std::vector<double> xs;
    for (const KaScanPoint3d& p : twin.Points())
        xs.push_back(p.x);
    std::sort(xs.begin(), xs.end(), std::greater<>());
    const double step = laztest::Get<double>(las, 131);
    // Largest x written below the n largest points' x and above the others', with room to spare.
    const auto below = [&](std::size_t n) {
        std::size_t k = n;
        while (k < xs.size() && xs[k - 1] - xs[k] < 4 * step)
            ++k;
        return std::pair<double, std::size_t>{(xs[k - 1] + xs[k]) / 2, k};
    };
    for (const std::size_t wanted : {std::size_t{1}, xs.size() / 100}) {
        const auto [maxX, outside] = below(wanted);
        ASSERT_LE(outside, wanted + 20);
        std::string lazBytes = laz.Repeated(copies, false, kStep);
        std::string lasBytes = las;
        laztest::Set<double>(lazBytes, 179, maxX);
        laztest::Set<double>(lasBytes, 179, maxX);
        WriteBytes(folder.Path("short.las"), lasBytes);
        const std::string what = std::to_string(outside) + " points beyond the largest x";
        for (const bool compressed : {true, false}) {
            const Imported imported = compressed ? ImportBytes(container, folder, lazBytes)
                                                 : ImportLaz(container, folder.WidePath("short.las"));
            EXPECT_TRUE(imported.whole) << what << ": " << imported.log;
            EXPECT_EQ(imported.error, 0) << what;
            ASSERT_NE(imported.cloud, nullptr) << what;
            ASSERT_EQ(imported.cloud->Size(), twin.Size()) << what;
            ExpectPointsOf(*imported.cloud, twin, 0, twin.Size(), what);
            const std::string told = std::to_string(outside) + (outside == 1 ? " point lies" : " points lie")
                                     + " outside the bounds its header gives, and kept";
            EXPECT_NE(imported.log.find(told), std::string::npos) << what << ": " << imported.log;
            EXPECT_EQ(std::count(imported.log.begin(), imported.log.end(), '\n'), 1) << what << ": " << imported.log;
        }
    }
}

// A LAZ file without points (count 0, a chunk table of no chunks) reads as an empty cloud, as its LAS twin does.
TEST(KaLazImport, AFileWithoutPointsIsAnEmptyCloud)
{
    for (const Sample& sample : {kPointwise, kLayered}) {
        const laztest::LazSample laz(DataPath(sample.laz));
        std::string bytes = laz.Assemble({}, false);
        std::string las = laztest::RepeatedLas(ReadBytes(DataPath(sample.las)), 0);
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("empty.las"), las);
        KaPointCloudContainer container;
        for (const bool compressed : {true, false}) {
            const std::string what = std::string(sample.laz) + (compressed ? "" : " (LAS twin)");
            const Imported imported =
                compressed ? ImportBytes(container, folder, bytes) : ImportLaz(container, folder.WidePath("empty.las"));
            EXPECT_TRUE(imported.whole) << what << ": " << imported.log;
            EXPECT_EQ(imported.error, 0) << what;
            ASSERT_NE(imported.cloud, nullptr) << what;
            EXPECT_EQ(imported.cloud->Size(), 0u) << what;
            EXPECT_TRUE(imported.log.empty()) << what << ": " << imported.log;
        }
    }
}

// The chunks of a file large enough that every worker of the decoder takes part (each is handed groups of
// about 65536 points, two at a time; the file holds five such groups) come out in file order: the points are those that one worker decodes,
// and those of the LAS twin. No two chunks hold the same points.
TEST(KaLazImport, SeveralWorkersGiveThePointsOneWorkerGives)
{
    const laztest::LazSample laz(DataPath(kPointwise.laz));
    const std::size_t copies = 320;
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("many.laz"), laz.Repeated(copies, false, kStep));
    WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(kPointwise.las)), copies, kStep));
    KaPointCloudContainer container;
    const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
    const KaPointCloud* decoded[2] = {nullptr, nullptr};
    for (const int workers : {1, 4}) {
        const ScopedEnvironment environment("KAVEMO_LAZ_WORKERS", std::to_string(workers).c_str());
        const Imported imported = ImportLaz(container, folder.WidePath("many.laz"));
        EXPECT_TRUE(imported.whole) << workers << " workers: " << imported.log;
        ASSERT_NE(imported.cloud, nullptr);
        ASSERT_EQ(imported.cloud->Size(), las.Size()) << workers << " workers";
        decoded[workers == 1 ? 0 : 1] = imported.cloud;
    }
    ExpectPointsOf(*decoded[1], *decoded[0], 0, las.Size(), "four workers against one");
    ExpectPointsOf(*decoded[1], las, 0, las.Size(), "four workers against the LAS twin");
    // The first point of every chunk in its place.
    std::size_t misplaced = 0;
    for (std::size_t k = 0; k < copies; ++k)
        misplaced += decoded[1]->Points()[k * laz.Points()].x == las.Points()[k * laz.Points()].x ? 0 : 1;
    EXPECT_EQ(misplaced, 0u);
}

} // namespace

// A chunk table of bytes that no encoder writes (from a damaged file: 33 chunks, then 0xFF and other bytes) is
// read within the decoder's models: the coded value then exceeds the coder's range, and the symbol looked up for
// it must still be one of the model's.
TEST(KaLazImport, AChunkTableOfBytesNoEncoderWritesIsReadWithinTheDecodersModels)
{
    const std::string hex = "0000000021000000ffffffffffffffffffff4e49545b222b9247adadadadadadad32adadadadadadadadad"
                            "adadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadadad2b2e";
    std::vector<unsigned char> block;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        block.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    for (const bool withPoints : {false, true}) {
        KaLazChunkTable table;
        const std::string problem = table.Read(block.data(), block.size(), withPoints, 1000);
        EXPECT_LE(table.Entries().size(), 33u) << withPoints << ": " << problem;
    }
}
