#include "core/container/CZipWrapper.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "tests/core/objects/EventLog.h"
#include "tests/core/points/PointSamples.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void ExpectSameMembers(const KaPoint& read, const KaPoint& written)
{
    ExpectSamePoint(read, written);
    EXPECT_EQ(read.GetSpare(), written.GetSpare());
    EXPECT_EQ(read.GetPhotoLink(), nullptr);
    EXPECT_EQ(read.GetSecondLink(), nullptr);
}

std::string Record(CZipWrapper& zip)
{
    std::string bytes(zip.ReadBytesLeft(), '\0');
    zip.Read(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return bytes;
}

using PointRecord = RecordItemTest;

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
