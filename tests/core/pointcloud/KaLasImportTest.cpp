/*
 * Builds LAS files in memory, or alters the bytes of simple.las, writes them to a temporary
 * folder, imports them with ReadLasLazFile and compares the points, the result and the log with
 * values worked out by hand. The files' raw integers become coordinates as raw * scale + offset,
 * and colours and intensities become the bytes of one packed word. An import that reads everything
 * leaves error 0; damaged, unsupported or unopenable files give 3 and an empty path gives 4. A
 * file has to be written before its import, and a CapturedLog has to exist before the call whose
 * messages it checks.
 */
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {

// Packs the four bytes as the colour word holds them, red lowest and intensity highest: Rgbi(0x12,
// 0x56, 0x9A, 0xAB) is 0xAB9A5612.
std::uint32_t Rgbi(int r, int g, int b, int i)
{
    // Each value is made unsigned before its shift, since an intensity of 128 or more shifted by
    // 24 does not fit a signed int.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16
           | static_cast<std::uint32_t>(i) << 24;
}

// Imports the file; the cloud it added, or null.
const KaPointCloud* Import(KaPointCloudContainer& container, const std::wstring& path, KaPointCloudReadResult& result,
                           bool whole = true)
{
    // A mismatch is noted without ending the test, so callers that go on to use the cloud must
    // first assert that it is not null. The last cloud is taken because a caller may pass one
    // result to two imports, and the newer cloud then stands behind the older one.
    EXPECT_EQ(container.ReadLasLazFile(path, result), whole) << wstring2string(path);
    return result.clouds.empty() ? nullptr : result.clouds.back();
}

// Gives each axis its own scale and offset pair, so that swapped axes would show. Point a must
// come out at x = 100 * 0.01 + 1000 = 1001, y = -2000 * 0.001 + 2000 = 1998 and z = 3 * 0.01 - 50
// = -49.97.
TEST(KaLasImport, EveryPointFormatWithScaleOffsetColourAndIntensity)
{
    for (int format = 0; format <= 10; ++format) {
        for (const int minor : {2, 4}) {
            // Point formats 6 to 10 exist from LAS 1.4 on, so 17 files are tried: formats 0 to 5
            // in both versions and 6 to 10 in 1.4 alone.
            if (format > 5 && minor < 4)
                continue;
            LasFile las;
            las.minor = minor;
            las.format = format;
            // Formats 0, 3, 6 and 9 get records 7 bytes longer than the format needs. The second
            // point is then found only by stepping with the header's record length.
            las.extraBytes = format % 3 == 0 ? 7 : 0;
            las.scale[1] = 0.001;
            las.offset[2] = -50;
            // After the coordinates come intensity, red, green and blue. The first point's values
            // above 255 make both colours and intensities 16-bit, so the second point keeps just
            // its high bytes: intensity 0x00FF gives 0, green 0x0100 gives 1 and blue 0x00FF gives
            // 0.
            las.points = {{100, -2000, 3, 0xAB12, 0x1234, 0x5678, 0x9ABC},
                          {-7, 0, 123456789, 0x00FF, 0xFFFF, 0x0100, 0x00FF}};
            const ScopedTempFolder folder;
            WriteBytes(folder.Path("f.las"), las.Bytes());
            KaPointCloudContainer container;
            KaPointCloudReadResult result;
            const KaPointCloud* cloud = Import(container, folder.WidePath("f.las"), result);
            const std::string what = "format " + std::to_string(format) + ", LAS 1." + std::to_string(minor);
            ASSERT_NE(cloud, nullptr) << what;
            EXPECT_EQ(result.error, 0) << what;
            ASSERT_EQ(cloud->Size(), 2u) << what;
            const KaScanPoint3d& a = cloud->Points()[0];
            const KaScanPoint3d& b = cloud->Points()[1];
            EXPECT_DOUBLE_EQ(a.x, 100 * 0.01 + 1000) << what;
            EXPECT_DOUBLE_EQ(a.y, -2000 * 0.001 + 2000) << what;
            EXPECT_DOUBLE_EQ(a.z, 3 * 0.01 - 50) << what;
            EXPECT_DOUBLE_EQ(b.x, -7 * 0.01 + 1000) << what;
            EXPECT_DOUBLE_EQ(b.z, 123456789 * 0.01 - 50) << what;
            // A format without colour fields must still deliver the intensity, with the three
            // colour bytes 0 and the cloud marked as having no colour.
            const bool colour = LasFile::ColourAt(format) != 0;
            EXPECT_EQ(a.GetColorWord(), colour ? Rgbi(0x12, 0x56, 0x9A, 0xAB) : Rgbi(0, 0, 0, 0xAB)) << what;
            EXPECT_EQ(b.GetColorWord(), colour ? Rgbi(0xFF, 0x01, 0x00, 0x00) : 0u) << what;
            EXPECT_EQ(cloud->GetNoColor(), colour ? 0 : 1) << what;
        }
    }
}

// Expects the file name with its space and upper-case ending as the cloud's name, and the file's
// time as the creation time.
TEST(KaLasImport, CloudIsNamedDatedAndJoinedIntoTheContainer)
{
    LasFile las;
    las.points = {{0, 0, 0}, {1000, 500, 200}};
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("Fassade Nord.LAS"), las.Bytes());
    // Set after the file is written, as writing would replace the time again.
    const utimbuf times = {1600000000, 1600000000};
    ASSERT_EQ(::utime(folder.Path("Fassade Nord.LAS").c_str(), &times), 0);
    KaPointCloudContainer container;
    // A cloud already present at x = -5 shows that the box covers old and new clouds together:
    // Xmin stays -5, while the file brings Xmax = 1000 * 0.01 + 1000 = 1010 and Zmax = 200 * 0.01
    // + 300 = 302. The test itself asks for no update of the box.
    container.AddCloud()->AddPoint(KaScanPoint3d(-5, 0, 0, 0));
    KaPointCloudReadResult result;
    const KaPointCloud* cloud = Import(container, folder.WidePath("Fassade Nord.LAS"), result);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetName(), L"Fassade Nord.LAS");
    EXPECT_EQ(cloud->GetScanDataInfo().GetCreationTime(), 1600000000);
    EXPECT_EQ(result.points, 2u);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmin(), -5);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), 1010);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Zmax(), 302);
}

TEST(KaLasImport, ALargeFileFillsTheRoomMadeForIt)
{
    LasFile las;
    las.format = 7;
    las.minor = 4;
    constexpr int kPoints = 150000;
    // Intensity and blue keep the low 16 bits of i << 4 and of i, so both wrap around within the
    // file. For i = 70000 the intensity is 5888, whose high byte is 23, and blue is 4464, whose
    // high byte is 17.
    for (int i = 0; i < kPoints; ++i)
        las.points.push_back({i, -i, i % 77, static_cast<std::uint16_t>(i << 4), 0, 0, static_cast<std::uint16_t>(i)});
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("large.las"), las.Bytes());
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    const KaPointCloud* cloud = Import(container, folder.WidePath("large.las"), result);
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->Size(), static_cast<std::size_t>(kPoints));
    // Differences are counted and checked once, since an expectation for each point could print
    // 150000 failures.
    int wrong = 0;
    for (int i = 0; i < kPoints; ++i) {
        const KaScanPoint3d& p = cloud->Points()[static_cast<std::size_t>(i)];
        // Coordinates are compared without tolerance. The shifts give the high bytes of the stored
        // values: the intensity was shifted left by 4, so its high byte starts at bit 4 of i, and
        // blue's at bit 8.
        if (p.x != i * 0.01 + 1000 || p.y != -i * 0.01 + 2000 || p.GetBlue() != ((i >> 8) & 0xFF)
            || p.GetIntensityByte() != ((i >> 4) & 0xFF))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), (kPoints - 1) * 0.01 + 1000);
}

// One damaged file and what its import must leave behind.
struct BadLas {
    const char* what;
    std::string bytes;
    // Whether a cloud is kept. It decides the checks on the result, on the container's first cloud
    // and on its box.
    bool cloud;
    // Points the container holds afterwards, which are the readable ones alone.
    std::size_t points;
    // Text that must occur somewhere in the log; the message may say more.
    const wchar_t* logged;
};

// Changes one header field, or the length, of a good three-point file at a time, so that each
// message has a single cause. Points are kept where whole records can still be read; where the
// header is refused or no record is whole, no cloud may remain.
TEST(KaLasImport, DamagedFilesGiveErrorThreeAndKeepWhatTheyHoldButNoEmptyCloud)
{
    LasFile las;
    las.points = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const std::string good = las.Bytes();
    std::string signature = good;
    signature[0] = 'X';
    std::string countBeyond = good;
    // Byte 107 holds the 32-bit point count. The message must repeat the claim, 4294967280, beside
    // the 3 points found.
    PutAt<std::uint32_t>(countBeyond, 107, 0xFFFFFFF0u);
    LasFile las14 = las;
    las14.minor = 4;
    std::string count64Beyond = las14.Bytes();
    // LAS 1.4 has a 64-bit count at byte 247, and this is the one the message must give: 2^48 - 1
    // = 281474976710655.
    PutAt<std::uint64_t>(count64Beyond, 247, 0xFFFFFFFFFFFFull);
    std::string version = good;
    // Byte 24 is the major version; the minor version stays 2, hence "2.2" in the message.
    version[24] = 2;
    std::string format = good;
    format[104] = 11;
    std::string shortRecord = good;
    // Byte 105 holds the record length. 20 bytes suffice for point format 0 alone.
    PutAt<std::uint16_t>(shortRecord, 105, 20);
    std::string offset = good;
    // Byte 96 holds the offset to the point data, here far behind the end of this small file.
    PutAt<std::uint32_t>(offset, 96, 100000);
    std::string headerSize = good;
    // Byte 94 holds the header size. 100 is less than the 227 bytes of a LAS 1.2 header, and 60000
    // further down is more than the whole file.
    PutAt<std::uint16_t>(headerSize, 94, 100);
    std::string oldCompression = good;
    // 0xC3 is 195, format 3 with the two top bits set. The message gives the whole byte, not the
    // format within it.
    oldCompression[104] = static_cast<char>(0xC3);
    std::string headerBeyondFile = good;
    PutAt<std::uint16_t>(headerBeyondFile, 94, 60000);
    // Cutting 10 bytes breaks the third record and leaves two whole ones. A cut at 240 lies behind
    // the 227-byte header but inside the first record, which has at least 20 bytes, so no point is
    // left.
    const BadLas cases[] = {
        {"cut in the points", good.substr(0, good.size() - 10), true, 2, L"damaged: holds 2 of 3 points"},
        {"count beyond the file", countBeyond, true, 3, L"damaged: holds 3 of 4294967280 points"},
        {"64-bit count beyond the file", count64Beyond, true, 3, L"damaged: holds 3 of 281474976710655 points"},
        {"cut before the first point", good.substr(0, 240), false, 0, L"damaged: holds 0 of 3 points"},
        {"wrong signature", signature, false, 0, L"no LAS file signature"},
        {"header cut off", good.substr(0, 100), false, 0, L"damaged: the header is cut off"},
        {"version 2", version, false, 0, L"not supported: LAS version 2.2"},
        {"point format 11", format, false, 0, L"not supported: point format 11"},
        {"records too short", shortRecord, false, 0, L"damaged: point records too short"},
        {"point data beyond the file", offset, false, 0, L"damaged: bad offset to the point data"},
        {"header size too small", headerSize, false, 0, L"damaged: bad header size 100"},
        {"header size beyond the file", headerBeyondFile, false, 0, L"damaged: bad header size 60000"},
        {"old compression", oldCompression, false, 0, L"not supported: point format byte 195"},
        {"empty file", "", false, 0, L"no LAS file signature"},
    };
    for (const BadLas& c : cases) {
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("bad.las"), c.bytes);
        // Made anew for each case, so that the first call checked below belongs to this import.
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        const KaPointCloud* cloud = Import(container, folder.WidePath("bad.las"), result, false);
        EXPECT_EQ(result.error, 3) << c.what;
        EXPECT_EQ(cloud != nullptr, c.cloud) << c.what;
        EXPECT_EQ(container.First() != nullptr, c.cloud) << c.what;
        EXPECT_EQ(container.GetBoundingBox().IsValid(), c.cloud) << c.what;
        EXPECT_EQ(container.Size(), c.points) << c.what;
        EXPECT_NE(log.Text().find(c.logged), std::wstring::npos) << c.what << ": " << wstring2string(log.Text());
        // Ends the test if nothing was logged, because the next line reads the first entry.
        ASSERT_FALSE(log.Calls().empty());
        EXPECT_EQ(log.Calls()[0].level, 1);
        if (cloud) {
            // The room made must follow the bytes present and not the header's claim, which in two
            // cases runs to billions of points or more.
            EXPECT_LT(cloud->Points().capacity(), 100u) << c.what;
        }
    }
}

// Compares the container's list and box after the failure with those before it.
TEST(KaLasImport, AFailedImportLeavesTheContainerAsItWas)
{
    LasFile las;
    las.points = {{1, 1, 1}, {2, 2, 2}};
    const ScopedTempFolder folder;
    // 230 bytes keep the whole header and 3 bytes of the first record, so the import fails after
    // the header has been accepted.
    WriteBytes(folder.Path("none.las"), las.Bytes().substr(0, 230));
    KaPointCloudContainer container;
    KaPointCloud* kept = container.AddCloud();
    kept->AddPoint(KaScanPoint3d(-5, 7, 3, 0));
    // Brings the box up to date before the import, so that the values checked at the end are those
    // of the kept point.
    container.UpdateCenterAndBox(nullptr);
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.ReadLasLazFile(folder.WidePath("none.las"), result));
    EXPECT_EQ(result.error, 3);
    EXPECT_TRUE(result.clouds.empty());
    EXPECT_EQ(container.First(), kept);
    EXPECT_EQ(kept->Next(), nullptr);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmin(), -5);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), -5);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Ymax(), 7);
}

// The point data must be looked for at the header's offset and not behind the size usual for the
// version. One extra byte also puts the records at an odd distance.
TEST(KaLasImport, AHeaderLongerThanItsVersionsIsRead)
{
    for (const int minor : {0, 1, 2, 3, 4}) {
        for (const std::uint16_t extra : {std::uint16_t{1}, std::uint16_t{173}}) {
            LasFile las;
            las.minor = minor;
            // Both formats carry colour, so red can be checked in all versions.
            las.format = minor >= 4 ? 7 : 3;
            las.extraHeaderBytes = extra;
            // Red 0x200 is above 255 and gives its high byte, 2. A record read from a wrong start
            // would give other values.
            las.points = {{10, 20, 30, 0x100, 0x200, 0x300, 0x400}, {-10, -20, -30}};
            const ScopedTempFolder folder;
            WriteBytes(folder.Path("long.las"), las.Bytes());
            const CapturedLog log;
            KaPointCloudContainer container;
            KaPointCloudReadResult result;
            const std::string what = "LAS 1." + std::to_string(minor) + ", header " + std::to_string(las.HeaderSize());
            EXPECT_TRUE(container.ReadLasLazFile(folder.WidePath("long.las"), result))
                << what << ": " << wstring2string(log.Text());
            ASSERT_EQ(result.clouds.size(), 1u) << what;
            ASSERT_EQ(result.clouds[0]->Size(), 2u) << what;
            EXPECT_DOUBLE_EQ(result.clouds[0]->Points()[1].z, -30 * 0.01 + 300) << what;
            EXPECT_EQ(result.clouds[0]->Points()[0].GetRed(), 2) << what;
        }
    }
}

// Colours and intensities as the file stores them: 8-bit values in the 16-bit fields (all below 256) are
// taken as they are, others by their high byte; colours and intensities are decided apart.
TEST(KaLasImport, EightBitColoursAndIntensitiesAreTakenAsTheyAre)
{
    struct Case {
        const char* what;
        std::vector<LasPoint> points;
        // Expected colour words, one for each point and in the same order.
        std::vector<std::uint32_t> colours;
    };
    // The choice is made for the whole file, which is why the cases have two points. In the third,
    // green 256 in the second point gives 1 and turns the first point's 255, 128 and 1 into 0,
    // while the intensities 200 and 7 stay as they are.
    const Case cases[] = {
        {"8-bit colours and intensities",
         {{0, 0, 0, 255, 255, 128, 1}, {0, 0, 0, 7, 0, 0, 0}},
         {Rgbi(255, 128, 1, 255), Rgbi(0, 0, 0, 7)}},
        {"16-bit colours and intensities",
         {{0, 0, 0, 0xFF00, 0xFFFF, 0x8000, 0x01FF}, {0, 0, 0, 0x0700, 0x00FF, 0, 0}},
         {Rgbi(255, 128, 1, 255), Rgbi(0, 0, 0, 7)}},
        {"one colour value of 256 makes all colours 16-bit",
         {{0, 0, 0, 200, 255, 128, 1}, {0, 0, 0, 7, 0, 256, 0}},
         {Rgbi(0, 0, 0, 200), Rgbi(0, 1, 0, 7)}},
        {"16-bit intensities with 8-bit colours",
         {{0, 0, 0, 0x1200, 255, 128, 1}, {0, 0, 0, 0x3400, 0, 0, 9}},
         {Rgbi(255, 128, 1, 0x12), Rgbi(0, 0, 9, 0x34)}},
        {"8-bit intensities with 16-bit colours",
         {{0, 0, 0, 200, 0x1200, 0x3400, 0x5600}, {0, 0, 0, 7, 0, 0, 0x0100}},
         {Rgbi(0x12, 0x34, 0x56, 200), Rgbi(0, 0, 1, 7)}},
    };
    for (const Case& c : cases) {
        // These formats hold their colours at different places in the record: at byte 20 in format
        // 2, 28 in format 3 and 30 in format 8.
        for (const int format : {2, 3, 8}) {
            LasFile las;
            las.format = format;
            las.minor = format > 5 ? 4 : 2;
            las.points = c.points;
            const ScopedTempFolder folder;
            WriteBytes(folder.Path("colours.las"), las.Bytes());
            KaPointCloudContainer container;
            KaPointCloudReadResult result;
            const KaPointCloud* cloud = Import(container, folder.WidePath("colours.las"), result);
            ASSERT_NE(cloud, nullptr) << c.what;
            ASSERT_EQ(cloud->Size(), c.colours.size()) << c.what;
            for (std::size_t i = 0; i < c.colours.size(); ++i) {
                EXPECT_EQ(cloud->Points()[i].GetColorWord(), c.colours[i]) << c.what << ", format " << format;
                EXPECT_EQ(cloud->Points()[i].GetFalseColor(), 0u) << c.what;
            }
        }
    }
}

// Both files must give equal colour words, although one is read by the low bytes and the other by
// the high ones.
TEST(KaLasImport, ColourFixturesOfEightAndSixteenBits)
{
    // simple.las stores 8-bit colours and intensities; its twin with every value times 256 plus 0x55 is the
    // 16-bit fixture.
    const std::string eight = ReadBytes(DataPath("simple.las"));
    std::string sixteen = eight;
    const std::size_t points = 1065;
    for (std::size_t i = 0; i < points; ++i) {
        // A 227-byte header is followed by records of 34 bytes: 20 for the point, 8 for the GPS
        // time and 6 for the colours.
        const std::size_t record = 227 + 34 * i;
        // Intensity, red, green and blue.
        for (const std::size_t at : {record + 12, record + 28, record + 30, record + 32}) {
            // The stored low byte moves into the high byte: 143 becomes 143 * 256 + 0x55 = 36693.
            // Without the cast to unsigned char, bytes from 128 on could turn negative. A stored 0
            // becomes 0x55, whose high byte is 0 again.
            const std::uint16_t value = static_cast<std::uint16_t>(static_cast<unsigned char>(eight[at]) << 8 | 0x55);
            PutAt<std::uint16_t>(sixteen, at, value);
        }
    }
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("sixteen.las"), sixteen);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    const KaPointCloud* fromEight = Import(container, DataFile("simple.las"), result);
    const KaPointCloud* fromSixteen = Import(container, folder.WidePath("sixteen.las"), result);
    ASSERT_NE(fromEight, nullptr);
    ASSERT_NE(fromSixteen, nullptr);
    ASSERT_EQ(fromEight->Size(), points);
    ASSERT_EQ(fromSixteen->Size(), points);
    // The first point of simple.las: intensity 143, colour (68, 77, 88).
    EXPECT_EQ(fromEight->Points()[0].GetColorWord(), Rgbi(68, 77, 88, 143));
    // Equal words alone would not tell if all colours were lost in both clouds, so black points
    // are counted as well.
    std::size_t black = 0;
    for (std::size_t i = 0; i < points; ++i) {
        EXPECT_EQ(fromSixteen->Points()[i].GetColorWord(), fromEight->Points()[i].GetColorWord()) << i;
        black += fromEight->Points()[i].GetColor() == 0 ? 1 : 0;
    }
    EXPECT_EQ(black, 0u);
    EXPECT_EQ(fromEight->GetNoColor(), 0);
}

// An empty path has its own error, 4; a null path and a file that does not exist give 3.
TEST(KaLasImport, PathErrors)
{
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.ReadLasLazFile(std::wstring(), result));
    EXPECT_EQ(result.error, 4);
    EXPECT_FALSE(container.ReadLasLazFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
    const CapturedLog log;
    // The call before left 3 here, so without the reset the next check could pass on the old
    // value.
    result.error = 0;
    EXPECT_FALSE(container.ReadLasLazFile(L"/nonexistent/x.las", result));
    EXPECT_EQ(result.error, 3);
    EXPECT_NE(log.Text().find(L"cannot be opened"), std::wstring::npos);
    EXPECT_EQ(container.First(), nullptr);
}

} // namespace
