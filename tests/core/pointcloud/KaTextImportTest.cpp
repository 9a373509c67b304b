#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/util/KaCLocale.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Expected {
    double x, y, z;
    int r, g, b, i;
};

struct TextCase {
    const char* what;
    std::string text;
    std::vector<Expected> points;
};

void ExpectPoints(const KaPointCloud& cloud, const std::vector<Expected>& points, const char* what)
{
    ASSERT_EQ(cloud.Size(), points.size()) << what;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const KaScanPoint3d& p = cloud.Points()[k];
        const Expected& e = points[k];
        EXPECT_EQ(p.x, e.x) << what << " point " << k;
        EXPECT_EQ(p.y, e.y) << what << " point " << k;
        EXPECT_EQ(p.z, e.z) << what << " point " << k;
        EXPECT_EQ(p.GetRed(), e.r) << what << " point " << k;
        EXPECT_EQ(p.GetGreen(), e.g) << what << " point " << k;
        EXPECT_EQ(p.GetBlue(), e.b) << what << " point " << k;
        EXPECT_EQ(p.GetIntensityByte(), e.i) << what << " point " << k;
    }
}

using TextImport = bool (KaPointCloudContainer::*)(const std::wstring&, KaPointCloudReadResult&);

// Imports the text as a file and checks the one cloud it gives.
void ExpectImport(TextImport import, const TextCase& c, const char* name)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path(name), c.text);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE((container.*import)(folder.WidePath(name), result)) << c.what;
    EXPECT_EQ(result.error, 0) << c.what;
    ASSERT_EQ(result.clouds.size(), 1u) << c.what;
    EXPECT_EQ(result.points, c.points.size()) << c.what;
    ExpectPoints(*result.clouds[0], c.points, c.what);
}

TEST(KaPointCloudImport, PtsLines)
{
    const std::string longLine = "1 2 3" + std::string(1200, ' ') + "4 5 6\n";
    const TextCase cases[] = {
        {"count line and positions",
         "2\n1.5 2.5 3.5\n-1 -2 -3\n",
         {{1.5, 2.5, 3.5, 0, 0, 0, 0}, {-1, -2, -3, 0, 0, 0, 0}}},
        {"fraction intensities", "1.0 2.0 3.0 0.5\n1 2 3 0.0\n1 2 3 1.0\n1 2 3 -0.5\n",
         {{1, 2, 3, 0, 0, 0, 128}, {1, 2, 3, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 255}, {1, 2, 3, 0, 0, 0, 0}}},
        {"integer intensities", "1.0 2.0 3.0 -2000\n1 2 3 0\n1 2 3 2000\n1 2 3 1999\n1 2 3 -2500\n1 2 3 9999\n",
         {{1, 2, 3, 0, 0, 0, 0},
          {1, 2, 3, 0, 0, 0, 128},
          {1, 2, 3, 0, 0, 0, 255},
          {1, 2, 3, 0, 0, 0, 255},
          {1, 2, 3, 0, 0, 0, 0},
          {1, 2, 3, 0, 0, 0, 255}}},
        {"colour", "1 2 3 4 5 6\n", {{1, 2, 3, 4, 5, 6, 0}}},
        {"intensity and colour", "1 2 3 4 5 6 7\n", {{1, 2, 3, 5, 6, 7, 128}}},
        {"colour low bytes", "1 2 3 -1 256 511\n", {{1, 2, 3, 255, 0, 255, 0}}},
        {"five or eight tokens: position only", "1 2 3 4 5\n7 8 9 1 2 3 4 5\n",
         {{1, 2, 3, 0, 0, 0, 0}, {7, 8, 9, 0, 0, 0, 0}}},
        {"two tokens are ignored", "1 2\n4 5 6\n", {{4, 5, 6, 0, 0, 0, 0}}},
        {"semicolons, tabs and CRLF", "3;4;5\r\n\t6\t7\t8\t\r\n+9 1e2 -0.25\r\n",
         {{3, 4, 5, 0, 0, 0, 0}, {6, 7, 8, 0, 0, 0, 0}, {9, 100, -0.25, 0, 0, 0, 0}}},
        {"a line longer than 999 characters is one line", longLine, {{1, 2, 3, 4, 5, 6, 0}}},
        {"no line end at the end", "1 2 3", {{1, 2, 3, 0, 0, 0, 0}}},
        {"text instead of numbers", "x y z\n", {{0, 0, 0, 0, 0, 0, 0}}},
        {"empty", "", {}},
    };
    for (const TextCase& c : cases)
        ExpectImport(&KaPointCloudContainer::ReadPtsFile, c, "scan.pts");
}

TEST(KaPointCloudImport, XyzLines)
{
    const TextCase cases[] = {
        {"positions", "1 2 3\n4.5\t5.5\t6.5\n", {{1, 2, 3, 0, 0, 0, 0}, {4.5, 5.5, 6.5, 0, 0, 0, 0}}},
        {"an empty line is a point at the origin", "1 2 3\n\n4 5 6\n",
         {{1, 2, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {4, 5, 6, 0, 0, 0, 0}}},
        {"CRLF empty line", "1 2 3\r\n\r\n", {{1, 2, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}},
        {"colour with low bytes, missing values 0", "1 2 3 10 300 -1\n1 2 3 7\n1 2\n",
         {{1, 2, 3, 10, 44, 255, 0}, {1, 2, 3, 7, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}}},
        {"colour tokens with decimals", "1 2 3 12.9 0.5 255.0\n", {{1, 2, 3, 12, 0, 255, 0}}},
        {"semicolons are no delimiters", "1;2;3\n", {{1, 0, 0, 0, 0, 0, 0}}},
    };
    for (const TextCase& c : cases)
        ExpectImport(&KaPointCloudContainer::ReadXYZFile, c, "scan.xyz");
}

const char* const kPlyHeader9 = "ply\nformat ascii 1.0\nelement vertex 2\n"
                                "property float x\nproperty float y\nproperty float z\n"
                                "property float nx\nproperty float ny\nproperty float nz\n"
                                "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n";

TEST(KaPointCloudImport, PlyText)
{
    const std::string header9 = kPlyHeader9;
    const TextCase cases[] = {
        {"nine properties", header9 + "0.1 2 3 0 0 1 10 20 30\n4 5 6 0 0 1 40 50 60\n",
         {{static_cast<float>(0.1), 2, 3, 10, 20, 30, 0}, {4, 5, 6, 40, 50, 60, 0}}},
        {"short lines are skipped",
         header9 + "1 2 3 0 0 1 10 20\n4 5 6 0 0 1 40 50 60 7\n",
         {{4, 5, 6, 40, 50, 60, 0}}},
        {"an empty line ends the text", header9 + "1 2 3 0 0 1 10 20 30\n\n4 5 6 0 0 1 40 50 60\n",
         {{1, 2, 3, 10, 20, 30, 0}}},
        {"only x, y, z: no points",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty float z\n"
         "end_header\n1 2 3\n",
         {}},
        {"a face list counts as a property",
         header9.substr(0, header9.size() - 11) + "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
             + "1 2 3 0 0 1 10 20 30\n4 5 6 0 0 1 40 50 60 9\n",
         {{4, 5, 6, 40, 50, 60, 0}}},
    };
    for (const TextCase& c : cases) {
        std::istringstream stream(c.text);
        KaPointCloudContainer container;
        KaPointCloud* cloud = container.ObsolteReadPlyFile(stream);
        ASSERT_NE(cloud, nullptr) << c.what;
        ExpectPoints(*cloud, c.points, c.what);
        EXPECT_EQ(container.Size(), c.points.size()) << c.what;
    }
}

TEST(KaPointCloudImport, PlyFromAStreamInErrorGivesNothing)
{
    std::istringstream stream(kPlyHeader9);
    stream.setstate(std::ios::failbit);
    KaPointCloudContainer container;
    EXPECT_EQ(container.ObsolteReadPlyFile(stream), nullptr);
    EXPECT_EQ(container.First(), nullptr);
}

TEST(KaPointCloudImport, AnnouncedCountsBeyondTheFileReserveNoMoreThanItHolds)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("big.pts"), "4000000000000\n1 2 3\n");
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("big.pts"), result));
    EXPECT_EQ(container.Size(), 1u);
    EXPECT_LT(container.First()->Points().capacity(), 100u);

    std::istringstream ply("ply\nelement vertex 4000000000000\nend_header\n");
    KaPointCloud* cloud = container.ObsolteReadPlyFile(ply);
    ASSERT_NE(cloud, nullptr);
    EXPECT_LT(cloud->Points().capacity(), 100u);
}

TEST(KaPointCloudImport, CloudIsNamedAndDatedAfterTheFile)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("Halle 3.pts"), "1 2 3\n2 3 4\n");
    const utimbuf times = {1500000000, 1500000000};
    ASSERT_EQ(::utime(folder.Path("Halle 3.pts").c_str(), &times), 0);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("Halle 3.pts"), result));
    const KaPointCloud* cloud = result.clouds.at(0);
    EXPECT_EQ(cloud->GetName(), L"Halle 3.pts");
    EXPECT_EQ(cloud->GetScanDataInfo().GetCreationTime(), 1500000000);
    EXPECT_EQ(cloud->GetNoColor(), 1);
    EXPECT_DOUBLE_EQ(container.GetCenter().x(), 1.5);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Zmax(), 4);

    WriteBytes(folder.Path("colour.pts"), "1 2 3 4 5 6\n");
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("colour.pts"), result));
    EXPECT_EQ(result.clouds.at(1)->GetNoColor(), 0);
    EXPECT_EQ(result.points, 3u);
}

TEST(KaPointCloudImport, FilesThatCannotBeOpenedAddNothing)
{
    const ScopedTempFolder folder;
    struct Case {
        TextImport import;
        std::wstring path;
        int error;
    };
    const Case cases[] = {
        {&KaPointCloudContainer::ReadPtsFile, folder.WidePath("missing.pts"), 2},
        {&KaPointCloudContainer::ReadXYZFile, folder.WidePath("missing.xyz"), 2},
        {&KaPointCloudContainer::ReadPtsFile, string2wstring(folder.Path()), 5},
        {&KaPointCloudContainer::ReadXYZFile, L"/" + std::wstring(300, L'n') + L".xyz", 206},
    };
    for (const Case& c : cases) {
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        EXPECT_FALSE((container.*c.import)(c.path, result)) << wstring2string(c.path);
        EXPECT_EQ(result.error, c.error) << wstring2string(c.path);
        EXPECT_EQ(container.First(), nullptr);
    }
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.ReadPtsFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
    result.error = 0;
    EXPECT_FALSE(container.ReadXYZFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
}

TEST(KaPointCloudImport, LinesAcrossTheReadersPiecesStayWhole)
{
    // About 2.5 MB: lines cross the boundaries of the pieces the file is read in.
    std::string text;
    constexpr int kLines = 100000;
    for (int i = 0; i < kLines; ++i)
        text += std::to_string(i) + " " + std::to_string(i % 1000) + ".25 -" + std::to_string(i) + " 1 2 3\r\n";
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("big.xyz"), text);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadXYZFile(folder.WidePath("big.xyz"), result));
    ASSERT_EQ(container.Size(), static_cast<std::size_t>(kLines));
    int wrong = 0;
    for (int i = 0; i < kLines; ++i) {
        const KaScanPoint3d& p = container.First()->Points()[static_cast<std::size_t>(i)];
        if (p.x != i || p.y != i % 1000 + 0.25 || p.z != -i || p.GetBlue() != 3)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(KaPointCloudImport, FileNamesDifferingInCaseAreFound)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("SCAN.XYZ"), "1 2 3\n");
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_TRUE(container.ReadXYZFile(folder.WidePath("scan.xyz"), result));
    EXPECT_EQ(result.points, 1u);
}

TEST(KaPointCloudImport, NumbersReadTheSameUnderAGermanLocale)
{
    const KaCLocale german(LC_ALL, "de_DE.UTF-8");
    ExpectImport(&KaPointCloudContainer::ReadPtsFile, {"german", "1.5 2,5 3.25 0.5\n", {{1.5, 2, 3.25, 0, 0, 0, 128}}},
                 "de.pts");
}

} // namespace
