/*
 * Checks how clouds are saved to a binary file and read back, and what survives when that file is
 * damaged. Most tests write a container into a temporary folder, look at the bytes or change some
 * of them, and read the result into a container. The size constants describe the layout and serve
 * both to predict file lengths and to find the byte to damage. Further tests cover bad paths, a
 * write that fails halfway, and the memory-mapped reader by itself.
 */
#include "core/pointcloud/KaFileBuffMemoryMap.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Three fields of four bytes: the magic number, the version at offset 4 and the number of clouds
// at offset 8.
constexpr std::size_t kHeader = 12;
// Bytes of a cloud before its first point, 544 in total: a marker, the name field of 60, a
// four-byte field, a second marker at offset 68, a block of 468, and last the number of points.
constexpr std::size_t kCloudOverhead = 4 + 60 + 4 + 4 + 468 + 4;
// A marker of 4, three double coordinates (24), six floats (24), one byte each for measurements
// and flags, and the colour word (4) add up to 58.
constexpr std::size_t kPoint = 58;

// A point with every stored field set, distinct per i.
KaScanPoint3d FullPoint(int i)
{
    // The coordinates, the colour and some floats depend on i, so records swapped or shifted on
    // the way through the file would be noticed.
    KaScanPoint3d p(1000.125 + i, -2.5 * i, 1e-3 * i, 0x01020304u * static_cast<std::uint32_t>(i + 1));
    p.sx = 0.5f * i;
    p.sy = 0.25f;
    p.sz = -1.0f;
    p.SetNormVector(0.1f * i, 0.2f, -0.3f);
    // Values from 200 up need all eight bits of the stored byte; read back as a signed byte they
    // would turn negative.
    p.SetNbrMeasurements(200 + i);
    p.SetFlags(i % 2 == 0 ? 0x81 : 0x02);
    return p;
}

// Fills elements at different places inside the arrays instead of just the first ones, so that a
// block shifted or cut short on the way fails the comparison.
ScanDataInfo FullInfo()
{
    ScanDataInfo info;
    info.value = -7;
    info.times = {1, 2, 3, 4};
    info.doubles = {1.5, -2.5};
    info.fields16[3][15] = 0xEE;
    info.triples[0] = {1, 2, 3};
    info.triples[2] = {0.5, 0.25, 4};
    info.field16[0] = 9;
    // Copies the 12 characters without the literal's closing zero; the remainder of the array
    // keeps its initial contents.
    std::memcpy(info.texts[1].data(), "Leica RTC360", 12);
    info.field8[7] = 0x80;
    info.field16b[5] = 1;
    std::memcpy(info.text4.data(), "scanner", 7);
    info.field40[39] = 40;
    info.field80[0] = 80;
    return info;
}

TEST(KaPointCloudFile, RoundTripsCloudsWithEveryField)
{
    const ScopedTempFolder folder;
    const std::wstring path = folder.WidePath("scan.kaptc");
    KaPointCloudContainer written;
    KaPointCloud* first = written.AddCloud();
    // 61 bytes; the last character (two bytes) does not fit in 59 and is dropped whole.
    first->SetName(std::wstring(57, L'a') + L"\u00e4\u00f6");
    first->SetActive(false);
    first->SetFlag(0x100);
    first->GetScanDataInfo() = FullInfo();
    for (int i = 0; i < 3; ++i)
        first->AddPoint(FullPoint(i));
    KaPointCloud* second = written.AddCloud();
    second->SetName(L"Zweiter Scan \u00df");
    second->AddPoint(FullPoint(7));
    // Marks the container as changed, so that the counter of 0 after Write shows that a successful
    // save clears it.
    written.SetDirty();
    ASSERT_EQ(written.Write(path), 1);
    EXPECT_EQ(written.GetChangeCounter(), 0);
    // Here that is 12 + 2 * 544 + 4 * 58 = 1332 bytes, with three points in the first cloud and
    // one in the second.
    EXPECT_EQ(ReadBytes(folder.Path("scan.kaptc")).size(), kHeader + 2 * kCloudOverhead + 4 * kPoint);

    KaPointCloudContainer read;
    KaPointCloudReadResult result;
    ASSERT_TRUE(read.Read(path, result));
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.points, 4u);
    ASSERT_EQ(result.clouds.size(), 2u);
    EXPECT_EQ(read.GetChangeCounter(), 0);
    const KaPointCloud* a = read.First();
    const KaPointCloud* b = a->NextConst();
    // 57 bytes and one two-byte character make 59, which leaves one of the 60 bytes for the
    // closing zero.
    EXPECT_EQ(a->GetName(), std::wstring(57, L'a') + L"\u00e4");
    EXPECT_EQ(b->GetName(), L"Zweiter Scan \u00df");
    EXPECT_EQ(a->GetFlag(), first->GetFlag());
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(a->GetScanDataInfo() == FullInfo());
    EXPECT_EQ(a->GetId(), 1u);
    EXPECT_EQ(b->GetId(), 2u);
    ASSERT_EQ(a->Size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const KaScanPoint3d& want = first->Points()[static_cast<std::size_t>(i)];
        const KaScanPoint3d& got = a->Points()[static_cast<std::size_t>(i)];
        ExpectSamePoint(got, want);
        // The fourth coordinate has no room in the 58 bytes of a record, so reading has to supply
        // 1.
        EXPECT_EQ(got.w, 1.0);
        EXPECT_EQ(got.sx, want.sx);
        EXPECT_EQ(got.sy, want.sy);
        EXPECT_EQ(got.sz, want.sz);
        EXPECT_EQ(got.nx, want.nx);
        EXPECT_EQ(got.ny, want.ny);
        EXPECT_EQ(got.nz, want.nz);
        EXPECT_EQ(got.GetNbrMeasurements(), want.GetNbrMeasurements());
        EXPECT_EQ(got.GetFlags(), want.GetFlags());
        // The file holds one colour word per point, and after reading the false colour equals it
        // too.
        EXPECT_EQ(got.GetFalseColor(), want.GetColor());
    }
    // The largest x comes from the second cloud, FullPoint(7): 1000.125 + 7.
    EXPECT_DOUBLE_EQ(read.GetBoundingBox().Xmax(), 1007.125);
}

TEST(KaPointCloudFile, LayoutOfAPointRecord)
{
    const ScopedTempFolder folder;
    KaPointCloudContainer container;
    KaPointCloud* cloud = container.AddCloud();
    cloud->SetName(L"n");
    KaScanPoint3d p(1.0, 2.0, 3.0, 0x44332211);
    p.SetNbrMeasurements(5);
    p.SetFlags(1);
    cloud->AddPoint(p);
    ASSERT_EQ(container.Write(folder.WidePath("one.kaptc")), 1);
    const std::string bytes = ReadBytes(folder.Path("one.kaptc"));
    ASSERT_EQ(bytes.size(), kHeader + kCloudOverhead + kPoint);
    // The length is given explicitly because the literal contains zero bytes, at which a plain C
    // string would end. Numbers are stored low byte first: version 2, then one cloud.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x0D\xF0\xBE\xBA\x02\0\0\0\x01\0\0\0", 12));
    EXPECT_EQ(bytes.substr(12, 6), std::string("\xEB\xBE\xBE\xBAn\0", 6));
    EXPECT_EQ(bytes.substr(12 + 68, 4), "\xFF\xCE\xFF\xCE");
    const std::string point = bytes.substr(kHeader + kCloudOverhead);
    EXPECT_EQ(point.substr(0, 4), "\xBE\xBA\xBE\xBA");
    // The coordinate starts at offset 4 of the record, so its bytes are copied into a double
    // instead of being read through a cast pointer, which could be misaligned.
    double x = 0;
    std::memcpy(&x, point.data() + 4, 8);
    EXPECT_EQ(x, 1.0);
    // Offset 52 is 4 + 24 + 24. After the count 5 and the flags 1 comes the colour 0x44332211, low
    // byte first.
    EXPECT_EQ(point.substr(52), std::string("\x05\x01\x11\x22\x33\x44", 6));
}

// A file of one cloud named "c" with the given points, as bytes.
std::string OneCloudFile(int points)
{
    const ScopedTempFolder folder;
    KaPointCloudContainer container;
    KaPointCloud* cloud = container.AddCloud();
    cloud->SetName(L"c");
    for (int i = 0; i < points; ++i)
        cloud->AddPoint(FullPoint(i));
    EXPECT_EQ(container.Write(folder.WidePath("c.kaptc")), 1);
    // The bytes are read into the result before the folder object goes out of scope, so callers
    // need no file of their own to start from.
    return ReadBytes(folder.Path("c.kaptc"));
}

struct DamagedFile {
    const char* what;
    std::string bytes;
    // The expected return value of Read; it is true as soon as some points could be kept, even if
    // the file is damaged further on.
    bool read;
    std::size_t points;
    bool corruptLogged;
};

TEST(KaPointCloudFile, DamagedFiles)
{
    const std::string good = OneCloudFile(3);
    // The number of points is the last field before the points, hence four bytes back from the
    // first record.
    const std::size_t countAt = kHeader + kCloudOverhead - 4;
    std::string version1 = good;
    version1[4] = 1;
    std::string badMagic = good;
    badMagic[0] = 0;
    std::string noPoints = OneCloudFile(0);
    std::string badCloudMarker = good;
    badCloudMarker[kHeader] = 0;
    std::string badPointMarker = good;
    // This is the start of the second record, so the first point is still intact and must be kept.
    badPointMarker[kHeader + kCloudOverhead + kPoint] = 0;
    std::string hugeCount = good;
    PutAt<std::uint32_t>(hugeCount, countAt, 0xFFFFFFFFu);
    std::string moreClouds = good;
    PutAt<std::uint32_t>(moreClouds, 8, 0xFFFFFFFFu);
    // Damage among the points ends the cloud quietly with the points read so far. Damage where a
    // cloud header is expected is logged as corrupt, even when an earlier cloud was read and the
    // result is true, as in the last row. A wrong magic number, an old version or an empty file is
    // refused without that message.
    const DamagedFile cases[] = {
        {"version 1", version1, false, 0, false},
        {"wrong magic", badMagic, false, 0, false},
        {"empty file", "", false, 0, false},
        {"cloud without points", noPoints, false, 0, false},
        {"bad cloud marker", badCloudMarker, false, 0, true},
        {"bad second point marker", badPointMarker, true, 1, false},
        {"cut in the second point", good.substr(0, kHeader + kCloudOverhead + kPoint + 30), true, 1, false},
        {"cut in the cloud header", good.substr(0, kHeader + 100), false, 0, true},
        {"count beyond the file", hugeCount, true, 3, false},
        {"more clouds announced than there are", moreClouds, true, 3, true},
    };
    for (const DamagedFile& c : cases) {
        const ScopedTempFolder folder;
        WriteBytes(folder.Path("d.kaptc"), c.bytes);
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        EXPECT_EQ(container.Read(folder.WidePath("d.kaptc"), result), c.read) << c.what;
        EXPECT_EQ(container.Size(), c.points) << c.what;
        EXPECT_EQ(result.points, c.points) << c.what;
        EXPECT_EQ(log.Text().find(L"corrupt, file position") != std::wstring::npos, c.corruptLogged)
            << c.what << ": " << wstring2string(log.Text());
    }
}

TEST(KaPointCloudFile, CorruptLogNamesFileAndPosition)
{
    const ScopedTempFolder folder;
    std::string bytes = OneCloudFile(1);
    // Position 12 is the damaged marker itself. The file has 12 + 544 + 58 = 614 bytes, and 12 /
    // 614 gives the 1.95 % in the message.
    bytes[kHeader] = 0;
    WriteBytes(folder.Path("bad.kaptc"), bytes);
    const CapturedLog log;
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.Read(folder.WidePath("bad.kaptc"), result));
    const std::wstring expected = L"Pointcloud file " + folder.WidePath("bad.kaptc")
                                  + L" corrupt, file position 12, size "
                                  + std::to_wstring(bytes.size()) + L", 1.95 %\n";
    EXPECT_EQ(log.Text(), expected);
    ASSERT_EQ(log.Calls().size(), 1u);
    EXPECT_EQ(log.Calls()[0].level, 1);
}

TEST(KaPointCloudFile, ReadingAddsToTheCloudsThereAndRenumbersThemAll)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("c.kaptc"), OneCloudFile(2));
    KaPointCloudContainer container;
    // The cloud added next starts with an id from base 40, yet after reading the ids are 1 and 2:
    // renumbering covers the old cloud and ignores the base.
    container.SetIdBase(40);
    container.AddCloud()->AddPoint(KaScanPoint3d());
    // Makes sure there is a pending change, which Read then clears although the container already
    // had a cloud of its own.
    container.SetDirty();
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.Read(folder.WidePath("c.kaptc"), result));
    ASSERT_EQ(result.clouds.size(), 1u);
    EXPECT_EQ(result.clouds[0]->GetName(), L"c");
    EXPECT_EQ(container.First()->GetId(), 1u);
    EXPECT_EQ(container.First()->Next()->GetId(), 2u);
    EXPECT_EQ(container.GetChangeCounter(), 0);
    EXPECT_EQ(container.Size(), 3u);
}

TEST(KaPointCloudFile, MissingPathsAndFiles)
{
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.Read(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_FALSE(container.Read(L"/nonexistent/folder/x.kaptc", result));
    EXPECT_EQ(container.Write(static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_EQ(container.Write(L"/nonexistent/folder/x.kaptc"), 0);
    // A path that is null or cannot be opened shows in the return value alone; the error code
    // stays 0.
    EXPECT_EQ(result.error, 0);
}

TEST(KaPointCloudFile, AFailedWriteLeavesTheOldFileAndTheChangeCounter)
{
    const ScopedTempFolder folder;
    const std::string old = OneCloudFile(1);
    WriteBytes(folder.Path("c.kaptc"), old);
    KaPointCloudContainer container;
    KaPointCloud* cloud = container.AddCloud();
    for (int i = 0; i < 1000; ++i)
        cloud->AddPoint(FullPoint(i));
    const std::int32_t changes = container.GetChangeCounter();
    {
        // The old file has 614 bytes and the new one would need 12 + 544 + 1000 * 58 = 58556, so
        // the write starts and then hits the limit of 4096.
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(container.Write(folder.WidePath("c.kaptc")), 0);
    }
    // The counter must survive the failure, or the unsaved changes would look saved.
    EXPECT_EQ(container.GetChangeCounter(), changes);
    EXPECT_EQ(ReadBytes(folder.Path("c.kaptc")), old);
}

TEST(KaFileBuffMemoryMap, ShortReadsLeaveTheTargetAsItWas)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("f"), "abcdef");
    KaFileBuffMemoryMap file(folder.WidePath("f"));
    ASSERT_EQ(file.GetState(), KaFileBuffMemoryMap::Ready);
    ASSERT_NE(file.View(), nullptr);
    char target[5] = {'x', 'x', 'x', 'x', 'x'};
    ASSERT_TRUE(file.Read(target, 4));
    EXPECT_EQ(std::string(target, 4), "abcd");
    // Two bytes are left and three are wanted: the call fails and copies nothing, but it still
    // uses up the rest, so Remaining is 0 afterwards.
    EXPECT_FALSE(file.Read(target, 3));
    EXPECT_EQ(std::string(target, 4), "abcd");
    EXPECT_EQ(file.Remaining(), 0u);

    WriteBytes(folder.Path("empty"), "");
    // An empty file has a state of its own, apart from one that cannot be opened; the latter also
    // keeps the system's error number.
    EXPECT_EQ(KaFileBuffMemoryMap(folder.WidePath("empty")).GetState(), KaFileBuffMemoryMap::Empty);
    const KaFileBuffMemoryMap missing(folder.WidePath("missing"));
    EXPECT_EQ(missing.GetState(), KaFileBuffMemoryMap::OpenFailed);
    EXPECT_EQ(missing.GetOpenError(), ENOENT);
}

} // namespace
