#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>

namespace {

std::uint32_t Rgbi(int r, int g, int b, int i)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16
           | static_cast<std::uint32_t>(i) << 24;
}

// Imports the file; the cloud it added, or null.
const KaPointCloud* Import(KaPointCloudContainer& container, const std::wstring& path, KaPointCloudReadResult& result,
                           bool whole = true)
{
    EXPECT_EQ(container.ReadLasLazFile(path, result), whole) << wstring2string(path);
    return result.clouds.empty() ? nullptr : result.clouds.back();
}

TEST(KaLasImport, EveryPointFormatWithScaleOffsetColourAndIntensity)
{
    for (int format = 0; format <= 10; ++format) {
        for (const int minor : {2, 4}) {
            if (format > 5 && minor < 4)
                continue;
            LasFile las;
            las.minor = minor;
            las.format = format;
            las.extraBytes = format % 3 == 0 ? 7 : 0;
            las.scale[1] = 0.001;
            las.offset[2] = -50;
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
            const bool colour = LasFile::ColourAt(format) != 0;
            EXPECT_EQ(a.GetColorWord(), colour ? Rgbi(0x12, 0x56, 0x9A, 0xAB) : Rgbi(0, 0, 0, 0xAB)) << what;
            EXPECT_EQ(b.GetColorWord(), colour ? Rgbi(0xFF, 0x01, 0x00, 0x00) : 0u) << what;
            EXPECT_EQ(cloud->GetNoColor(), colour ? 0 : 1) << what;
        }
    }
}

TEST(KaLasImport, CloudIsNamedDatedAndJoinedIntoTheContainer)
{
    LasFile las;
    las.points = {{0, 0, 0}, {1000, 500, 200}};
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("Fassade Nord.LAS"), las.Bytes());
    const utimbuf times = {1600000000, 1600000000};
    ASSERT_EQ(::utime(folder.Path("Fassade Nord.LAS").c_str(), &times), 0);
    KaPointCloudContainer container;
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
    for (int i = 0; i < kPoints; ++i)
        las.points.push_back({i, -i, i % 77, static_cast<std::uint16_t>(i << 4), 0, 0, static_cast<std::uint16_t>(i)});
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("large.las"), las.Bytes());
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    const KaPointCloud* cloud = Import(container, folder.WidePath("large.las"), result);
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->Size(), static_cast<std::size_t>(kPoints));
    int wrong = 0;
    for (int i = 0; i < kPoints; ++i) {
        const KaScanPoint3d& p = cloud->Points()[static_cast<std::size_t>(i)];
        if (p.x != i * 0.01 + 1000 || p.y != -i * 0.01 + 2000 || p.GetBlue() != ((i >> 8) & 0xFF)
            || p.GetIntensityByte() != ((i >> 4) & 0xFF))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), (kPoints - 1) * 0.01 + 1000);
}

struct BadLas {
    const char* what;
    std::string bytes;
    bool cloud;
    std::size_t points;
    const wchar_t* logged;
};

TEST(KaLasImport, DamagedFilesGiveErrorThreeAndKeepWhatTheyHold)
{
    LasFile las;
    las.points = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const std::string good = las.Bytes();
    std::string signature = good;
    signature[0] = 'X';
    std::string countBeyond = good;
    PutAt<std::uint32_t>(countBeyond, 107, 0xFFFFFFF0u);
    LasFile las14 = las;
    las14.minor = 4;
    std::string count64Beyond = las14.Bytes();
    PutAt<std::uint64_t>(count64Beyond, 247, 0xFFFFFFFFFFFFull);
    std::string version = good;
    version[24] = 2;
    std::string format = good;
    format[104] = 11;
    std::string shortRecord = good;
    PutAt<std::uint16_t>(shortRecord, 105, 20);
    std::string offset = good;
    PutAt<std::uint32_t>(offset, 96, 100000);
    std::string headerSize = good;
    PutAt<std::uint16_t>(headerSize, 94, 100);
    std::string oldCompression = good;
    oldCompression[104] = static_cast<char>(0xC3);
    const BadLas cases[] = {
        {"cut in the points", good.substr(0, good.size() - 10), true, 2, L"holds 2 of the 3 points"},
        {"count beyond the file", countBeyond, true, 3, L"holds 3 of the 4294967280 points"},
        {"64-bit count beyond the file", count64Beyond, true, 3, L"holds 3 of the 281474976710655 points"},
        {"wrong signature", signature, false, 0, L"no LAS file signature"},
        {"header cut off", good.substr(0, 100), false, 0, L"the header is cut off"},
        {"version 2", version, false, 0, L"unsupported LAS version 2.2"},
        {"point format 11", format, false, 0, L"unsupported point format 11"},
        {"records too short", shortRecord, false, 0, L"point records too short"},
        {"point data beyond the file", offset, false, 0, L"bad offset to the point data"},
        {"header size too small", headerSize, false, 0, L"bad header size"},
        {"old compression", oldCompression, false, 0, L"unsupported compressed point format 195"},
        {"empty file", "", false, 0, L"no LAS file signature"},
    };
    for (const BadLas& c : cases) {
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("bad.las"), c.bytes);
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        const KaPointCloud* cloud = Import(container, folder.WidePath("bad.las"), result, false);
        EXPECT_EQ(result.error, 3) << c.what;
        EXPECT_EQ(cloud != nullptr, c.cloud) << c.what;
        EXPECT_EQ(container.Size(), c.points) << c.what;
        EXPECT_NE(log.Text().find(c.logged), std::wstring::npos) << c.what << ": " << wstring2string(log.Text());
        ASSERT_FALSE(log.Calls().empty());
        EXPECT_EQ(log.Calls()[0].level, 1);
        if (cloud) {
            EXPECT_LT(cloud->Points().capacity(), 100u) << c.what;
        }
    }
}

TEST(KaLasImport, PathErrors)
{
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.ReadLasLazFile(std::wstring(), result));
    EXPECT_EQ(result.error, 4);
    EXPECT_FALSE(container.ReadLasLazFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
    const CapturedLog log;
    result.error = 0;
    EXPECT_FALSE(container.ReadLasLazFile(L"/nonexistent/x.las", result));
    EXPECT_EQ(result.error, 3);
    EXPECT_NE(log.Text().find(L"cannot be opened"), std::wstring::npos);
    EXPECT_EQ(container.First(), nullptr);
}

class SharedLasLaz : public SharedPointClouds {};

// The points of the file, which must read whole.
const KaPointCloud& ReadWhole(KaPointCloudContainer& container, const std::wstring& path)
{
    KaPointCloudReadResult result;
    const CapturedLog log;
    const bool read = container.ReadLasLazFile(path, result);
    EXPECT_TRUE(read) << wstring2string(log.Text()) << " (tools/setup.sh installs Node.js and laz-perf)";
    EXPECT_EQ(result.error, 0);
    if (result.clouds.empty()) {
        static const KaPointCloud none;
        return none;
    }
    return *result.clouds.back();
}

TEST_F(SharedLasLaz, LasAndLazGiveTheSamePoints)
{
    struct Case {
        const char* las;
        const char* laz;
        std::size_t points;
        double first[3];
        double last[3];
    };
    const Case cases[] = {
        {"simple.las", "simple.laz", 1065, {637012.24, 849028.31, 431.66}, {637342.85, 853240.32, 423.92}},
        {"1_4_w_evlr.las",
         "1_4_w_evlr.laz",
         1000,
         {1694510.3869346841, 1816497.966263977, 5598.3596128149675},
         {1694291.6363326558, 1816493.0662305846, 5597.089652537912}},
    };
    for (const Case& c : cases) {
        KaPointCloudContainer container;
        const KaPointCloud& las = ReadWhole(container, DataFile(c.las));
        const KaPointCloud& laz = ReadWhole(container, DataFile(c.laz));
        ASSERT_EQ(las.Size(), c.points) << c.las;
        ASSERT_EQ(laz.Size(), c.points) << c.laz;
        for (std::size_t i = 0; i < c.points; ++i)
            ExpectSamePoint(laz.Points()[i], las.Points()[i]);
        EXPECT_NEAR(las.Points().front().x, c.first[0], 1e-6);
        EXPECT_NEAR(las.Points().front().y, c.first[1], 1e-6);
        EXPECT_NEAR(las.Points().front().z, c.first[2], 1e-6);
        EXPECT_NEAR(las.Points().back().x, c.last[0], 1e-6);
        EXPECT_NEAR(las.Points().back().y, c.last[1], 1e-6);
        EXPECT_NEAR(las.Points().back().z, c.last[2], 1e-6);
        EXPECT_EQ(laz.GetName(), string2wstring(c.laz));
    }
}

TEST_F(SharedLasLaz, WithoutTheDecoderALazFileGivesErrorThreeAndSaysWhatToInstall)
{
    struct Case {
        const char* variable;
        const char* value;
        const wchar_t* logged;
    };
    const Case cases[] = {
        {"KAVEMO_NODE_MODULES", "/nonexistent/node_modules", L"laz-perf is missing: tools/setup.sh installs it"},
        {"PATH", "/nonexistent", L"Node.js is missing: install the Debian packages"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment environment(c.variable, c.value);
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        EXPECT_FALSE(container.ReadLasLazFile(DataFile("simple.laz"), result)) << c.variable;
        EXPECT_EQ(result.error, 3);
        EXPECT_EQ(container.First(), nullptr);
        EXPECT_NE(log.Text().find(c.logged), std::wstring::npos) << wstring2string(log.Text());
    }
}

TEST_F(SharedLasLaz, ACutLazFileGivesErrorThreeWithoutACrash)
{
    const std::string whole = ReadBytes(wstring2string(DataFile("simple.laz")));
    const ScopedTempFolder folder;
    for (const std::size_t keep : {whole.size() / 2, std::size_t{400}, whole.size() - 20}) {
        WriteBytes(folder.Path("cut.laz"), whole.substr(0, keep));
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        EXPECT_FALSE(container.ReadLasLazFile(folder.WidePath("cut.laz"), result)) << keep;
        EXPECT_EQ(result.error, 3) << keep;
        EXPECT_LE(container.Size(), 1065u);
        EXPECT_NE(log.Text().find(L"LAZ decoder"), std::wstring::npos) << wstring2string(log.Text());
    }
}

} // namespace
