#include "core/pointcloud/KaLazChunkTable.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "tests/core/pointcloud/LazTestFiles.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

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
const Sample kLayered = {"1_4_w_evlr.laz", "1_4_w_evlr.las"};

// The file of copies of the sample, changed, imported beside its LAS twin: read whole with the twin's points, or
// (read false) refused with no cloud and no point kept. Returns the import's log.
std::string ExpectReadAsTwinOrRefused(const Sample& sample, std::size_t copies, const std::string& bytes, bool read,
                                      const std::string& what)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(sample.las)), copies));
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
        const std::string table = laztest::ChunkTable({static_cast<std::uint32_t>(laz.Chunk().size())}, {});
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
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        std::string bytes = laz.Repeated(c.copies, c.variable);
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
// the room made stays within what the file can hold.
TEST(KaLazImport, AHeaderCountBeyondTheChunksKeepsTheRealPoints)
{
    struct Case {
        Sample sample;
        std::size_t copies;
    };
    for (const Case& c : {Case{kPointwise, 1}, Case{kLayered, 1}, Case{kPointwise, 3}, Case{kLayered, 3}}) {
        const laztest::LazSample laz(DataPath(c.sample.laz));
        const std::uint64_t real = laz.Points() * c.copies;
        std::string bytes = c.copies == 1 ? laz.File() : laz.Repeated(c.copies, false);
        if (laz.CountAt() == 247)
            laztest::Set<std::uint64_t>(bytes, 247, real * 1000);
        else
            laztest::Set<std::uint32_t>(bytes, 107, static_cast<std::uint32_t>(real * 1000));
        const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies);
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies));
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
        EXPECT_LE(imported.cloud->Points().capacity(), bytes.size()) << what;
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
        const std::string whole = c.copies == 1 ? laz.File() : laz.Repeated(c.copies, false);
        const std::string what = std::string(c.sample.laz) + " × " + std::to_string(c.copies) + " cut at "
                                 + std::to_string(c.percent) + " %";
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(c.sample.las)), c.copies));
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
        std::string bytes = laz.Repeated(copies, c.variable);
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
        std::string bytes = laz.Repeated(copies, false);
        c.change(bytes, laz);
        const std::string what = std::string(c.sample.laz) + ", " + c.what;
        ExpectReadAsTwinOrRefused(c.sample, copies, bytes, c.read, what);
    }
}

// A chunk whose point data are damaged keeps its points before the first one outside the header's bounds;
// the other chunks are read whole.
TEST(KaLazImport, DamagedPointDataSpoilOnlyTheirChunk)
{
    for (const Sample& sample : {kPointwise, kLayered}) {
        const laztest::LazSample laz(DataPath(sample.laz));
        const std::size_t copies = 4;
        const std::size_t chunk = laz.Points();
        std::string bytes = laz.Repeated(copies, false);
        // In the second chunk, a third into its coded points.
        const std::size_t at = laz.PointOffset() + 8 + laz.Chunk().size() + laz.Chunk().size() / 3;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(sample.las)), copies));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        const Imported imported = ImportBytes(container, folder, bytes);
        EXPECT_FALSE(imported.whole) << sample.laz;
        EXPECT_NE(imported.log.find("chunk 2 decodes to points outside the header's bounds"), std::string::npos)
            << sample.laz << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << sample.laz;
        const std::size_t kept = imported.cloud->Size();
        ASSERT_GE(kept, 3 * chunk) << sample.laz;
        ASSERT_LT(kept, 4 * chunk) << sample.laz;
        ExpectPointsOf(*imported.cloud, las, 0, chunk, std::string(sample.laz) + ", chunk 1");
        ExpectPointsOf(*imported.cloud, las, 2 * chunk, 2 * chunk, std::string(sample.laz) + ", chunks 3 and 4",
                       kept - 2 * chunk);
        const KaBoundingBox3d box = container.GetBoundingBox();
        EXPECT_LT(box.GetMax(), 10000) << sample.laz;
    }
}

// A layered chunk whose own header does not fit (a layer's byte count, or far more points than its bytes can
// hold) is left out; the chunks around it are read whole.
TEST(KaLazImport, ALayeredChunkWhoseHeaderDoesNotFitIsLeftOut)
{
    const laztest::LazSample laz(DataPath(kLayered.laz));
    const std::size_t copies = 3;
    const std::size_t chunk = laz.Points();
    // The second chunk's number of points and its first layer's byte count follow its raw first point.
    const std::size_t count = laz.PointOffset() + 8 + laz.Chunk().size() + 30;
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"4294967280 points", count, 0xFFFFFFF0u},
        {"a layer one byte longer", count + 4, laztest::Get<std::uint32_t>(laz.Chunk(), 34) + 1},
    };
    for (const Case& c : cases) {
        std::string bytes = laz.Repeated(copies, false);
        laztest::Set<std::uint32_t>(bytes, c.at, c.value);
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("twin.las"), laztest::RepeatedLas(ReadBytes(DataPath(kLayered.las)), copies));
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadLas(container, folder.WidePath("twin.las"));
        const Imported imported = ImportBytes(container, folder, bytes);
        EXPECT_FALSE(imported.whole) << c.what;
        EXPECT_NE(imported.log.find("damaged: holds 2000 of 3000 points (chunk 2 of 3 is damaged)"), std::string::npos)
            << c.what << ": " << imported.log;
        ASSERT_NE(imported.cloud, nullptr) << c.what;
        ASSERT_EQ(imported.cloud->Size(), 2 * chunk) << c.what;
        ExpectPointsOf(*imported.cloud, las, 0, chunk, std::string(c.what) + ", chunk 1");
        ExpectPointsOf(*imported.cloud, las, 2 * chunk, chunk, std::string(c.what) + ", chunk 3", chunk);
    }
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
