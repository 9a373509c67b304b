#include "core/container/CZipWrapper.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "tests/core/objects/EventLog.h"
#include "tests/core/util/ScopedTempFolder.h"
#include "tests/support/RecordContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A point with every stored member set to a value of its own.
KaPoint FullPoint(unsigned int id)
{
    KaPoint point(id, id + 0.125, -2.5e7, 1e-9, 6);
    point.SetName(L"Punkt \u00C4\U0001F600 " + std::to_wstring(id));
    point.SetFlag(static_cast<int>(0x80000005u));
    point.SetPhotoNumber(0xFFFFFFF0u + id % 7);
    point.SetCameraNumber(77);
    point.dx = 0.001;
    point.dy = -0.002;
    point.dz = 0.003;
    point.r1 = 1.5;
    point.r2 = -2.5;
    point.r3 = 3.5;
    point.vx = 0.25f;
    point.vy = -0.5f;
    point.vz = 1e-3f;
    point.SetSpare(-2);
    point.SetImageCount(12);
    point.SetColor(0x00A0B0C0u + id);
    return point;
}

void ExpectSameMembers(const KaPoint& read, const KaPoint& written)
{
    EXPECT_EQ(read.GetId(), written.GetId());
    EXPECT_EQ(read.GetName(), written.GetName());
    EXPECT_EQ(read.GetFlag(), written.GetFlag());
    EXPECT_EQ(read.GetPhotoNumber(), written.GetPhotoNumber());
    EXPECT_EQ(read.GetCameraNumber(), written.GetCameraNumber());
    EXPECT_EQ(read.GetControlFlags(), written.GetControlFlags());
    const double readValues[] = {read.x, read.y, read.z, read.dx, read.dy, read.dz, read.r1, read.r2, read.r3};
    const double writtenValues[] = {written.x,  written.y,  written.z,  written.dx, written.dy,
                                    written.dz, written.r1, written.r2, written.r3};
    EXPECT_EQ(std::memcmp(readValues, writtenValues, sizeof readValues), 0);
    EXPECT_EQ(read.vx, written.vx);
    EXPECT_EQ(read.vy, written.vy);
    EXPECT_EQ(read.vz, written.vz);
    EXPECT_EQ(read.GetSpare(), written.GetSpare());
    EXPECT_EQ(read.GetImageCount(), written.GetImageCount());
    EXPECT_EQ(read.GetColor(), written.GetColor());
    EXPECT_EQ(read.GetPhotoLink(), nullptr);
    EXPECT_EQ(read.GetSecondLink(), nullptr);
}

std::string Record(CZipWrapper& zip)
{
    std::string bytes(zip.ReadBytesLeft(), '\0');
    zip.Read(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return bytes;
}

class PointRecord : public ::testing::Test {
protected:
    std::wstring Archive() const { return folder.WidePath("points.zip"); }

    // Writes one item with content, then opens the archive for reading that item.
    void WriteItem(RecordContainer::Content content)
    {
        reader.SzClose();
        {
            RecordContainer zip(Archive(), true);
            ASSERT_TRUE(zip.Add(L"Item", std::move(content)));
        }
        ASSERT_TRUE(reader.SzOpen(Archive(), false));
        ASSERT_NE(reader.UnzipItem(L"Item"), nullptr);
    }

    ScopedTempFolder folder;
    RecordContainer reader;
};

TEST_F(PointRecord, RecordLayoutIsFieldByFieldLittleEndian)
{
    KaPoint point(17, 1.5, 2.25, 3, KaPoint::kControlZ);
    point.SetName(L"P1");
    WriteItem([&](CZipWrapper& z) { point.WriteV9(&z); });
    const std::string bytes = Record(reader);
    ASSERT_EQ(bytes.size(), 116u);
    const std::string head("\x11\0\0\0P\0001\0\0\0"
                           "\0\0\0\0"
                           "\0\0\0\0"
                           "\0\0\0\0"
                           "\x04\0"
                           "\0\0\0\0\0\0\xF8\x3F",
                           30);
    EXPECT_EQ(bytes.substr(0, 30), head);

    KaPoint empty;
    WriteItem([&](CZipWrapper& z) { empty.WriteV9(&z); });
    EXPECT_EQ(reader.ReadBytesLeft(), KaPoint::kMinRecordSize);
}

TEST_F(PointRecord, PointsRoundTripWithEveryMember)
{
    KaPoint point = FullPoint(3);
    int photo = 0;
    point.SetPhotoLink(reinterpret_cast<KaPhoto*>(&photo));
    point.SetSecondLink(&photo);
    WriteItem([&](CZipWrapper& z) { point.WriteV9(&z); });
    const KaPoint read(&reader);
    EXPECT_TRUE(reader.Eof());
    point.SetPhotoLink(nullptr);
    point.SetSecondLink(nullptr);
    ExpectSameMembers(read, point);
}

TEST_F(PointRecord, ListsRoundTripInOrderWithOneChangeEvent)
{
    KaPointList written;
    for (unsigned int id : {9u, 2u, 5u, 2u})
        written.Add(FullPoint(id));
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });

    KaPointList read;
    read.Add(new KaPoint(100));
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&read);
    EXPECT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(log, Log{"changed -"});
    ASSERT_EQ(read.Count(), 5);
    EXPECT_EQ(read.First()->GetId(), 100u) << "reading appends";
    const KaPoint* w = written.First();
    for (const KaPoint* r = read.First()->NextConst(); r; r = r->NextConst(), w = w->NextConst())
        ExpectSameMembers(*r, *w);
    EXPECT_TRUE(reader.Eof());
}

TEST_F(PointRecord, ACountThatTheBytesCannotHoldIsNotTrusted)
{
    struct Case {
        std::int64_t count;
        int points; // records that follow the count
        int expected;
        bool whole;
    };
    const Case cases[] = {
        {0, 0, 0, true},
        {2, 2, 2, true},
        {1000000000000, 1, 1, false},
        {-1, 1, 0, false},
        {3, 2, 2, false},
    };
    for (const Case& c : cases) {
        WriteItem([&](CZipWrapper& z) {
            z.WriteValue(c.count);
            for (int i = 0; i < c.points; ++i)
                KaPoint(static_cast<unsigned int>(i + 1)).WriteV9(&z);
        });
        KaPointList list;
        EXPECT_EQ(list.ReadV9(&reader), c.whole) << c.count;
        EXPECT_EQ(list.Count(), c.expected) << c.count;
    }
}

TEST_F(PointRecord, ATruncatedPointIsNotAppended)
{
    WriteItem([](CZipWrapper& z) {
        z.WriteValue(std::int64_t{2});
        KaPoint(1).WriteV9(&z);
        KaObject(2, std::wstring(60, L'n')).WriteV9(&z); // the object part of a second point, and no more
    });
    KaPointList list;
    EXPECT_FALSE(list.ReadV9(&reader));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetId(), 1u);
}

TEST_F(PointRecord, ACorruptItemReadsAsAnEmptyList)
{
    KaPointList written;
    written.Add(FullPoint(1));
    {
        RecordContainer zip(Archive(), true);
        ASSERT_TRUE(zip.Add(L"Item", [&](CZipWrapper& z) { written.WriteV9(&z); }));
    }
    ASSERT_TRUE(reader.SzOpen(Archive(), false));
    EXPECT_EQ(reader.UnzipItem(L"Other"), nullptr);
    KaPointList list;
    EXPECT_FALSE(list.ReadV9(&reader));
    EXPECT_EQ(list.Count(), 0);
    KaPoint point(5, 1, 2, 3);
    EXPECT_FALSE(point.ReadV9(&reader));
    EXPECT_EQ(point.GetId(), 5u);
    EXPECT_EQ(point.x, 1);
}

} // namespace
