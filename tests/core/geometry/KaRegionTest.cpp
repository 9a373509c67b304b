#include "core/container/CZipWrapper.h"
#include "core/geometry/KaRegion.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

namespace {

void ExpectCorners(const KaRegion& region, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(region.Left(), x1);
    EXPECT_EQ(region.Bottom(), y1);
    EXPECT_EQ(region.Right(), x2);
    EXPECT_EQ(region.Top(), y2);
}

TEST(KaRegion, ConstructionSortsTheCorners)
{
    ExpectCorners(KaRegion(5, 5, 0, 0), 0, 0, 5, 5);
    ExpectCorners(KaRegion(KaPoint(1, 3, -1), KaPoint(2, -3, 1)), -3, -1, 3, 1);
    ExpectCorners(KaRegion(), 0, 0, 0, 0);
    KaRegion region;
    region.Set(5, 5, 0, 0);
    ExpectCorners(region, 0, 0, 5, 5);

    // Copies and assignment keep the corners as they are.
    KaRegion unsorted;
    unsorted.Left() = 2;
    unsorted.Right() = -2;
    KaRegion copy;
    copy.Set(unsorted);
    ExpectCorners(copy, 2, 0, -2, 0);
}

TEST(KaRegion, Measures)
{
    const KaRegion region(0, 0, 3, 1);
    EXPECT_EQ(region.Width(), 3);
    EXPECT_EQ(region.Height(), 1);
    EXPECT_EQ(region.Area(), 3);
    EXPECT_EQ(region.MaxDimension(), 3);
    EXPECT_EQ(region.GetUL().x, 0);
    EXPECT_EQ(region.GetUL().y, 1);
    EXPECT_EQ(region.GetLR().x, 3);
    EXPECT_EQ(region.GetLR().y, 0);
    EXPECT_EQ(region.GetCenter().x, 1.5);
    EXPECT_EQ(region.GetCenter().y, 0.5);
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    region.Get(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1 + y1 + x2 + y2, 4);
    EXPECT_TRUE(region == KaRegion(3, 1, 0, 0));
    EXPECT_FALSE(region == KaRegion(0, 0, 3, 2));
}

TEST(KaRegion, OverlapIncludesTheBorder)
{
    const KaRegion square(0, 0, 2, 2);
    EXPECT_TRUE(square.Overlap(KaPoint(0, 2, 0)));
    EXPECT_TRUE(square.Overlap(KaPoint(0, 1, 1)));
    EXPECT_FALSE(square.Overlap(KaPoint(0, 2.001, 1)));
    EXPECT_FALSE(square.Overlap(static_cast<const KaPoint*>(nullptr)));
    EXPECT_TRUE(square.Overlap(KaRegion(2, 2, 3, 3))) << "touching corners";
    EXPECT_TRUE(KaRegion(-1, -1, 5, 5).Overlap(square)) << "enclosing";
    EXPECT_FALSE(square.Overlap(KaRegion(2.5, 0, 3, 1)));
    EXPECT_FALSE(square.Overlap(KaRegion(0, -3, 1, -0.5)));
    EXPECT_FALSE(square.Overlap(static_cast<const KaRegion*>(nullptr)));
    ExpectCorners(KaRegion(0, 0, 1, 1).Union(KaRegion(2, 2, 3, 3)), 0, 0, 3, 3);
}

using RegionRecord = RecordItemTest;

TEST_F(RegionRecord, TwoCornerPointRecords)
{
    const KaRegion written(-1.5, -2.5, 3.5, 4.5);
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    EXPECT_EQ(reader.ReadBytesLeft(), 2 * KaPoint::kMinRecordSize);
    KaRegion read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(read == written);

    WriteItem([&](CZipWrapper& z) { KaPoint(0, 7, 7).WriteV9(&z); });
    EXPECT_FALSE(read.ReadV9(&reader));
    EXPECT_TRUE(read == written) << "a short record changes nothing";
}

} // namespace
