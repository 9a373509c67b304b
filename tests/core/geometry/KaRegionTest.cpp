/*
 * Checks a rectangle held as two full points, from its construction and arithmetic to its records.
 * The recurring theme is when corners are sorted: constructors and Set() with numbers do it, while
 * differences, copies and writes through references leave them as they are. Sorting and setting
 * touch x and y, so the ids and z values of the corner points survive. Text and binary forms are
 * read through helper classes that supply the reader, and null pointers are tried wherever a
 * pointer is accepted.
 */
#include "core/container/CZipWrapper.h"
#include "core/geometry/KaRegion.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"

#include "tests/core/geometry/KeywordText.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Corners {
    double x1, y1, x2, y2;
};

// The corners are compared exactly, in the order left, bottom, right, top. An unsorted region
// therefore shows up as such.
void ExpectCorners(const KaRegion& region, const Corners& c, const char* what)
{
    EXPECT_EQ(region.Left(), c.x1) << what;
    EXPECT_EQ(region.Bottom(), c.y1) << what;
    EXPECT_EQ(region.Right(), c.x2) << what;
    EXPECT_EQ(region.Top(), c.y2) << what;
}

TEST(KaRegion, CornersSizesAndSorting)
{
    ExpectCorners(KaRegion(), {0, 0, 0, 0}, "default");
    ExpectCorners(KaRegion(5, 5, 0, 0), {0, 0, 5, 5}, "sorted");
    // The missing corner is (0, 0). Sorting by axis then exchanges y but leaves x: (4, -2) gives
    // 0..4 and -2..0.
    ExpectCorners(KaRegion(4, -2), {0, -2, 4, 0}, "second corner left out");
    // The points (1, 9) and (8, 2) have x in order already, so just their y values change places.
    ExpectCorners(KaRegion(KaPoint(3, 1, 9, 7), KaPoint(4, 8, 2, -7)), {1, 2, 8, 9}, "from points");
    const KaRegion fromPoints(KaPoint(3, 1, 9, 7), KaPoint(4, 8, 2, -7));
    EXPECT_EQ(fromPoints.GetLL().GetId(), 3u) << "coordinates are exchanged, the points stay";
    EXPECT_EQ(fromPoints.GetLL().z, 7);
    KaRegion array[2];
    ExpectCorners(array[1], {0, 0, 0, 0}, "array element");

    const KaRegion region(0, 0, 3, 1);
    EXPECT_EQ(region.Width(), 3);
    EXPECT_EQ(region.Height(), 1);
    EXPECT_EQ(region.Area(), 3);
    EXPECT_EQ(region.MaxDimension(), 3);
    EXPECT_EQ(KaRegion(0, 0, 1, 4).MaxDimension(), 4);
    const KaPoint ul = region.GetUL(), lr = region.GetLR();
    EXPECT_EQ(ul.x, 0);
    EXPECT_EQ(ul.y, 1);
    EXPECT_EQ(lr.x, 3);
    EXPECT_EQ(lr.y, 0);
    // The centre is the mean in all three coordinates, with z as (2 + 4) / 2 = 3.
    const KaPoint centre = KaRegion(KaPoint(1, 0, 0, 2), KaPoint(2, 4, 6, 4)).GetCenter();
    EXPECT_EQ(centre.x, 2);
    EXPECT_EQ(centre.y, 3);
    EXPECT_EQ(centre.z, 3);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    region.Get(x1, y1, x2, y2);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y2, 1);

    // Through the references nothing is sorted.
    KaRegion edited(0, 0, 1, 1);
    edited.Left() = 5;
    edited.GetUR().y = -1;
    ExpectCorners(edited, {5, 0, 1, -1}, "edited");
    // After edits through references the caller has to call Sort() to restore the order.
    edited.Sort();
    ExpectCorners(edited, {1, -1, 5, 0}, "sorted again");
}

TEST(KaRegion, ArithmeticKeepsOrLosesTheOrder)
{
    KaRegion region(5, 5, 0, 0);
    // The constructor has sorted the corners to 0..5. Adding 1 moves each side outwards to -1..6,
    // and subtracting 2 moves each side inwards to 1..4.
    region += 1;
    ExpectCorners(region, {-1, -1, 6, 6}, "widened");
    region -= 2;
    ExpectCorners(region, {1, 1, 4, 4}, "narrowed");

    // The corners are subtracted one by one: 5 - 10 = -5 for the upper right, which ends up below
    // the lower left.
    const KaRegion difference = KaRegion(0, 0, 5, 5) - KaRegion(0, 0, 10, 10);
    ExpectCorners(difference, {0, 0, -5, -5}, "difference, not sorted");
    ExpectCorners(KaRegion(0, 0, 5, 5) + KaRegion(1, 2, 3, 4), {1, 2, 8, 9}, "sum");
    KaRegion copied(9, 9, 9, 9);
    copied.Set(difference);
    ExpectCorners(copied, {0, 0, -5, -5}, "Set(region) copies as it is");
    ExpectCorners(KaRegion(difference), {0, 0, -5, -5}, "copy");
    copied.Set(5, 5, 0, 0);
    ExpectCorners(copied, {0, 0, 5, 5}, "Set(numbers) sorts");

    KaRegion named(KaPoint(7, 1, 1, 3), KaPoint(8, 2, 2, 4));
    // Setting numbers replaces x and y but keeps the id and z of each corner point.
    named.Set(0, 0, 9, 9);
    EXPECT_EQ(named.GetUR().GetId(), 8u);
    EXPECT_EQ(named.GetUR().z, 4);
    KaRegion assigned;
    assigned = named;
    EXPECT_EQ(assigned.GetLL().GetId(), 7u);
    EXPECT_TRUE(assigned == KaRegion(0, 0, 9, 9)) << "only x and y compare";
    EXPECT_FALSE(assigned == KaRegion(0, 0, 9, 8));
}

TEST(KaRegion, OverlapUnionAndIntersection)
{
    const KaRegion unit(0, 0, 1, 1);
    // Each axis is intersected by itself, and an axis without a common length becomes 0..0. "Apart
    // in y only" therefore keeps x 0..1, and "touching side" gives x 0..0 although the common side
    // is at x = 1. Overlap() has to be asked whether there is an intersection at all.
    const struct {
        const char* what;
        KaRegion other;
        bool overlap;
        Corners intersection;
    } cases[] = {
        {"inside", {0.25, 0.25, 0.75, 0.5}, true, {0.25, 0.25, 0.75, 0.5}},
        {"overlapping", {0.5, -1, 3, 0.5}, true, {0.5, 0, 1, 0.5}},
        {"touching side", {1, 0, 2, 1}, true, {0, 0, 0, 1}},
        {"touching corner", {1, 1, 2, 2}, true, {0, 0, 0, 0}},
        {"apart", {2, 2, 3, 3}, false, {0, 0, 0, 0}},
        {"apart in y only", {0, 1.5, 1, 2}, false, {0, 0, 1, 0}},
        {"equal", {0, 0, 1, 1}, true, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.Overlap(c.other), c.overlap) << c.what;
        // The overload for pointers must agree with the one for references, and both must not
        // depend on which region is asked.
        EXPECT_EQ(c.other.Overlap(&unit), c.overlap) << c.what;
        ExpectCorners(unit.Intersect(c.other), c.intersection, c.what);
        ExpectCorners(c.other.Intersect(unit), c.intersection, c.what);
    }
    EXPECT_FALSE(unit.Overlap(static_cast<const KaRegion*>(nullptr)));
    ExpectCorners(unit.Union(KaRegion(2, 2, 3, 3)), {0, 0, 3, 3}, "union");
    // The union is the rectangle around both regions, including the gap between them.
    ExpectCorners(KaRegion(-1, 4, 0, 5).Union(unit), {-1, 0, 1, 5}, "union");

    const struct {
        double x, y;
        bool inside;
    } points[] = {{0.5, 0.5, true}, {1, 1, true}, {0, 0.3, true}, {1.01, 0.5, false}, {0.5, -0.01, false}};
    for (const auto& p : points) {
        // The z of 100 plays no part, and points on the border count as inside.
        const KaPoint point(0, p.x, p.y, 100);
        EXPECT_EQ(unit.Overlap(point), p.inside) << p.x << "," << p.y;
        EXPECT_EQ(unit.Overlap(&point), p.inside) << p.x << "," << p.y;
    }
    EXPECT_FALSE(unit.Overlap(static_cast<const KaPoint*>(nullptr)));
}

TEST(KaRegion, ConvertUnitScalesBothCorners)
{
    KaRegion region(KaPoint(1, 1000, 2000, 3000), KaPoint(2, 4000, 5000, 6000));
    // The conversion covers z and dx of the corner points as well: 10 mm becomes 0.01 m.
    region.GetLL().dx = 10;
    ConvertUnit(&region, KaUnitMillimeter, KaUnitMeter);
    ExpectCorners(region, {1, 2, 4, 5}, "millimetres to metres");
    EXPECT_DOUBLE_EQ(region.GetUR().z, 6);
    EXPECT_DOUBLE_EQ(region.GetLL().dx, 0.01);
    ConvertUnit(static_cast<KaRegion*>(nullptr), KaUnitMillimeter, KaUnitMeter);
}

TEST(KaRegion, TextFormAndDebugOutput)
{
    KaRegion region(9, 9, 9, 9);
    // Read() returns 1 whenever the keyword is handled. The malformed number in the second text
    // shows in the result of text.Read() instead, which is then at least 1.
    KeywordText text([&region](KaReaderObject* reader) { EXPECT_EQ(region.Read(reader), 1); }, false);
    EXPECT_EQ(text.Read("DIGIREGION", "DIGIREGION 0 0.5 4000 3000\nEND 1\n"), 0);
    ExpectCorners(region, {0, 0.5, 4000, 3000}, "read");
    EXPECT_GE(text.Read("DIGIREGION", "DIGIREGION 1 2 \"x\" 4\n"), 1);

    std::ostringstream os;
    // Writing as text produces nothing, so the text form is for reading.
    region.Write(os);
    EXPECT_EQ(os.str(), "");

    CapturedDebugOutput output;
    // With a format there are two outputs, the caller's text and then the coordinates. A null
    // format leaves out the first. The sizes are 4 - 1 = 3 and 8 - 2 = 6.
    KaRegion(1, 2, 4, 8).DbgPrintf("Region %d", 3);
    KaRegion(1, 2, 4, 8).DbgPrintf(nullptr);
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                                   "Region 3",
                                   "1.0000, 2.0000, 0.0000 - 4.0000, 8.0000, 0.0000 dx : 3.0000 dy : 6.0000",
                                   "1.0000, 2.0000, 0.0000 - 4.0000, 8.0000, 0.0000 dx : 3.0000 dy : 6.0000",
                               }));
}

class KaRegionRecord : public RecordItemTest {};

TEST_F(KaRegionRecord, TwoPointRecords)
{
    const KaRegion region(KaPoint(4, 1.5, 2.5, 3.5), KaPoint(5, 10, 20, 30));
    WriteItem([&region](CZipWrapper& zip) { EXPECT_TRUE(region.WriteV9(&zip)); });
    // The record is just the two points one after the other, with no header of its own.
    EXPECT_EQ(reader.ReadBytesLeft(), 2 * KaPoint::kMinRecordSize);
    KaRegion read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(reader.Eof());
    ExpectCorners(read, {1.5, 2.5, 10, 20}, "read back");
    EXPECT_EQ(read.GetUR().GetId(), 5u);
    EXPECT_EQ(read.GetLL().z, 3.5);

    // A record with one corner leaves the region as it was.
    WriteItem([&region](CZipWrapper& zip) { region.GetLL().WriteV9(&zip); });
    KaRegion untouched(7, 7, 8, 8);
    // The first corner can be read here but not the second, so the reader must not store a corner
    // before both are there.
    EXPECT_FALSE(untouched.ReadV9(&reader));
    ExpectCorners(untouched, {7, 7, 8, 8}, "short record");
    EXPECT_FALSE(untouched.ReadV9(nullptr));
    EXPECT_FALSE(region.WriteV9(nullptr));
}

} // namespace
