// Axis-parallel and aligned bounding boxes, and the bounding box of a point list.

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaAlignedBoundingBox3d.h"
#include "core/geometry/KaBoundingBox3d.h"
#include "core/points/KaPointList.h"
#include "core/util/KaCLocale.h"
#include "tests/core/geometry/EigenOracle.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Limits {
    double xmin, ymin, zmin, xmax, ymax, zmax;
};

Limits LimitsOf(const KaBoundingBox3d& box)
{
    return {box.Xmin(), box.Ymin(), box.Zmin(), box.Xmax(), box.Ymax(), box.Zmax()};
}

bool operator==(const Limits& a, const Limits& b)
{
    return a.xmin == b.xmin && a.ymin == b.ymin && a.zmin == b.zmin && a.xmax == b.xmax && a.ymax == b.ymax
           && a.zmax == b.zmax;
}

std::ostream& operator<<(std::ostream& os, const Limits& l)
{
    return os << "[" << l.xmin << " " << l.ymin << " " << l.zmin << " | " << l.xmax << " " << l.ymax << " " << l.zmax
              << "]";
}

const Limits kEmpty = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};

TEST(KaBoundingBox3d, EmptyBoxesAndUpdates)
{
    KaBoundingBox3d box;
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(LimitsOf(box), kEmpty);
    EXPECT_EQ(box.GetCount(), 0u);
    EXPECT_EQ(ToEigen(box.Center()), Eigen::Vector3d(0, 0, 0));
    EXPECT_EQ(box.Center()[3], 1.0);

    box.Update(KaPoint3d(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.GetCount(), 1u);
    EXPECT_EQ(box.GetMax(), 0);
    box.Update(-1, 6, 3.5);
    EXPECT_EQ(LimitsOf(box), (Limits{-1, 2, 3, 1, 6, 3.5}));
    EXPECT_EQ(box.GetCount(), 2u);
    EXPECT_EQ(box.GetWidth(), 2);
    EXPECT_EQ(box.GetHeight(), 4);
    EXPECT_EQ(box.GetDepth(), 0.5);
    EXPECT_EQ(box.GetMax(), 4);
    EXPECT_EQ(box.GetMin(), 0.5);
    EXPECT_EQ(box.GetVol(), 4);
    EXPECT_EQ(ToEigen(box.Center()), Eigen::Vector3d(0, 4, 3.25));
    KaPoint3d pmin, pmax;
    pmin[3] = pmax[3] = 7;
    box.GetMinMaxPoints(pmin, pmax);
    EXPECT_EQ(ToEigen(pmin), Eigen::Vector3d(-1, 2, 3));
    EXPECT_EQ(ToEigen(pmax), Eigen::Vector3d(1, 6, 3.5));
    EXPECT_EQ(pmin[3], 7.0);

    // Only the exact empty limits make a box invalid.
    KaBoundingBox3d half;
    half.SetXmin(0);
    EXPECT_FALSE(half.IsValid());
    half.SetYmin(0);
    half.SetZmin(0);
    half.SetXmax(-1);
    half.SetYmax(-1);
    EXPECT_FALSE(half.IsValid());
    half.SetZmax(-1);
    EXPECT_TRUE(half.IsValid());

    box.Reset();
    EXPECT_EQ(LimitsOf(box), kEmpty);
    EXPECT_EQ(box.GetCount(), 0u);

    const KaBoundingBox3d corners(KaPoint3d(5, -1, 2), KaPoint3d(1, 4, -2));
    EXPECT_EQ(LimitsOf(corners), (Limits{1, -1, -2, 5, 4, 2}));
    EXPECT_EQ(corners.GetCount(), 0u);
    EXPECT_EQ(LimitsOf(KaBoundingBox3d(3, 2, 1, 0, 5, 1)), (Limits{0, 2, 1, 3, 5, 1}));
}

TEST(KaBoundingBox3d, UnionIgnoresInvalidBoxes)
{
    const KaBoundingBox3d a(0, 0, 0, 1, 1, 1);
    const KaBoundingBox3d b(2, -1, 0.5, 3, 0, 0.7);
    const struct {
        const char* name;
        KaBoundingBox3d target, added;
        Limits limits;
        unsigned int count;
    } cases[] = {
        {"valid with empty", a, KaBoundingBox3d(), {0, 0, 0, 1, 1, 1}, 0},
        {"empty with valid", KaBoundingBox3d(), b, {2, -1, 0.5, 3, 0, 0.7}, 1},
        {"empty with empty", KaBoundingBox3d(), KaBoundingBox3d(), kEmpty, 0},
        {"two valid", a, b, {0, -1, 0, 3, 1, 1}, 1},
    };
    for (auto c : cases) {
        EXPECT_EQ(&c.target.Union(c.added), &c.target);
        EXPECT_EQ(LimitsOf(c.target), c.limits) << c.name;
        EXPECT_EQ(c.target.GetCount(), c.count) << c.name;
    }
}

TEST(KaBoundingBox3d, MovingAndGrowing)
{
    const struct {
        const char* name;
        void (*change)(KaBoundingBox3d&);
        Limits limits;
    } cases[] = {
        {"min past max", [](KaBoundingBox3d& b) { b.MoveXmin(5); }, {3, 0, 0, 3, 3, 3}},
        {"max past min", [](KaBoundingBox3d& b) { b.MoveXmax(-5); }, {0, 0, 0, 0, 3, 3}},
        {"min inside", [](KaBoundingBox3d& b) { b.MoveYmin(1); }, {0, 1, 0, 3, 3, 3}},
        {"min outwards", [](KaBoundingBox3d& b) { b.MoveZmin(-2); }, {0, 0, -2, 3, 3, 3}},
        {"max onto min", [](KaBoundingBox3d& b) { b.MoveYmax(-3); }, {0, 0, 0, 3, 0, 3}},
        {"max outwards", [](KaBoundingBox3d& b) { b.MoveZmax(1); }, {0, 0, 0, 3, 3, 4}},
        {"move", [](KaBoundingBox3d& b) { b.Move(1, -1, 0.5); }, {1, -1, 0.5, 4, 2, 3.5}},
        {"frame", [](KaBoundingBox3d& b) { b.AddFrame(1, 2, 0); }, {-1, -2, 0, 4, 5, 3}},
        {"swell", [](KaBoundingBox3d& b) { b.Swell(0.5); }, {-0.5, -0.5, -0.5, 3.5, 3.5, 3.5}},
        {"scale", [](KaBoundingBox3d& b) { b.Scale(-2); }, {0, 0, 0, -6, -6, -6}},
    };
    for (const auto& c : cases) {
        KaBoundingBox3d box(0, 0, 0, 3, 3, 3);
        c.change(box);
        EXPECT_EQ(LimitsOf(box), c.limits) << c.name;
    }
    KaBoundingBox3d empty;
    empty.Move(1, 1, 1);
    EXPECT_EQ(LimitsOf(empty), kEmpty);
}

TEST(KaBoundingBox3d, ContainmentAndOverlap)
{
    const KaBoundingBox3d box(0, 0, 0, 1, 2, 3);
    const struct {
        double x, y, z;
        bool in, inXY, inYZ;
    } points[] = {
        {0.5, 1, 1, true, true, true},    {0, 2, 3, true, true, true},      {1.01, 1, 1, false, false, true},
        {0.5, -0.1, 1, false, false, false}, {0.5, 1, 3.1, false, true, false},
    };
    for (const auto& p : points) {
        EXPECT_EQ(box.IsInBox(p.x, p.y, p.z), p.in);
        EXPECT_EQ(box.IsInBox(KaPoint3d(p.x, p.y, p.z)), p.in);
        EXPECT_EQ(box.IsInXY(p.x, p.y), p.inXY);
        EXPECT_EQ(box.IsInYZ(p.y, p.z), p.inYZ);
        EXPECT_EQ(box.IsInXZ(p.x, p.z), box.IsInX(p.x) && box.IsInZ(p.z));
    }

    KaBoundingBox3d reversed(0, 0, 0, 1, 1, 1);
    reversed.SetXmin(2);
    reversed.SetXmax(1.5);
    const struct {
        const char* name;
        KaBoundingBox3d a, b;
        bool xyTouch, xy, overlap, yz;
    } pairs[] = {
        {"touching squares", {0, 0, 0, 1, 1, 1}, {1, 1, 0, 2, 2, 1}, true, false, false, false},
        {"overlapping", {0, 0, 0, 1, 1, 1}, {0.5, 0.5, 0.5, 2, 2, 2}, true, true, true, true},
        {"apart in x", {0, 0, 0, 1, 1, 1}, {1.5, 0, 0, 2, 1, 1}, false, false, false, true},
        {"inside", {0, 0, 0, 4, 4, 4}, {1, 1, 1, 2, 2, 2}, true, true, true, true},
        {"apart in z only", {0, 0, 0, 1, 1, 1}, {0, 0, 5, 1, 1, 6}, true, true, false, false},
        // Limits given the wrong way round count as their interval.
        {"reversed limits", reversed, {1.7, 0, 0, 3, 1, 1}, true, true, true, true},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.OverlapXY(c.b, true), c.xyTouch);
        EXPECT_EQ(c.b.OverlapXY(c.a, true), c.xyTouch);
        EXPECT_EQ(c.a.OverlapXY(c.b, false), c.xy);
        EXPECT_EQ(c.b.OverlapXY(c.a, false), c.xy);
        EXPECT_EQ(c.a.Overlap(c.b, false), c.overlap);
        EXPECT_EQ(c.a.OverlapYZ(c.b, false), c.yz);
    }

    EXPECT_TRUE(box.CheckMax(box));
    EXPECT_FALSE(KaBoundingBox3d(-1, -1, -1, 2, 3, 4).CheckMax(box));
    EXPECT_TRUE(KaBoundingBox3d(-1, -1, 0, 2, 3, 4).CheckMax(box));
    EXPECT_TRUE(box.CheckMax(KaBoundingBox3d(-1, -1, -1, 2, 3, 4)));
}

TEST(KaBoundingBox3d, SameSizeWithinAShareOfTheLargerBox)
{
    const KaBoundingBox3d box(0, 0, 0, 100, 50, 10);
    const struct {
        KaBoundingBox3d other;
        bool same;
    } cases[] = {
        {{5, 5, 5, 105, 55, 15}, true},
        {{0, 0, 0, 101, 50, 10}, true},    // 1 of 101 · 0.01 = 1.01
        {{0, 0, 0, 100, 51, 10}, true},    // 1 of 100 · 0.01 = 1, bound included
        {{0, 0, 0, 100, 51.5, 10}, false},
        {{0, 0, 0, 100, 50, 8.5}, false},
        {KaBoundingBox3d(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.SameSize(c.other, 0.01), c.same) << LimitsOf(c.other);
        EXPECT_EQ(c.other.SameSize(box, 0.01), c.same) << LimitsOf(c.other);
    }
    EXPECT_FALSE(KaBoundingBox3d().SameSize(KaBoundingBox3d(), 1));
}

TEST(KaBoundingBox3d, DebugMessageIsTheCallersOnly)
{
    CapturedDebugOutput output;
    const KaBoundingBox3d box(0, 0, 0, 1, 1, 1);
    box.DbgPrintf("box %d", 7);
    box.DbgPrintf("%s", "");
    box.DbgPrintf("%s", std::string(2000, 'x').c_str());
    ASSERT_EQ(output.Writes().size(), 2u);
    EXPECT_EQ(output.Writes()[0], "box 7");
    EXPECT_EQ(output.Writes()[1], std::string(1500, 'x'));
}

class KaBoundingBox3dRecord : public RecordItemTest {};

TEST_F(KaBoundingBox3dRecord, FiftyTwoBytesThatReadBack)
{
    KaBoundingBox3d box(-1.5, 2, 0, 4, 8, 1e300);
    box.Update(0, 0, 0);
    WriteItem([&](CZipWrapper& z) {
        EXPECT_TRUE(box.WriteV9(&z));
        EXPECT_TRUE(KaBoundingBox3d().WriteV9(&z));
    });
    const std::string bytes = RestOfItem();
    ASSERT_EQ(bytes.size(), 104u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\0\0\xF8\xBF", 8));
    EXPECT_EQ(bytes.substr(48, 4), std::string("\x01\0\0\0", 4));

    ASSERT_NE(reader.UnzipItem(L"Item"), nullptr);
    KaBoundingBox3d read;
    EXPECT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(LimitsOf(read), LimitsOf(box));
    EXPECT_EQ(read.GetCount(), 1u);
    EXPECT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(LimitsOf(read), kEmpty);
    EXPECT_EQ(read.GetCount(), 0u);
    EXPECT_TRUE(reader.Eof());

    // A short record leaves the box as it was.
    WriteItem([&](CZipWrapper& z) {
        for (int i = 0; i < 6; ++i)
            z.WriteValue(1.0);
    });
    EXPECT_FALSE(read.ReadV9(&reader));
    EXPECT_EQ(LimitsOf(read), kEmpty);
    EXPECT_FALSE(read.ReadV9(nullptr));
    EXPECT_FALSE(read.WriteV9(nullptr));
}

TEST(KaPointList, BoundingBoxOfAllOrOfTheUsedPoints)
{
    KaPointList list;
    const struct {
        double x, y, z;
        int flags;
    } points[] = {{0, 0, 0, 1}, {5, 1, 1, 4}, {-3, 9, 2, 2}, {1, -2, 7, 0}, {2, 2, -1, 5}};
    unsigned int id = 1;
    for (const auto& p : points)
        list.Add(KaPoint(id++, p.x, p.y, p.z))->SetFlag(p.flags);
    KaBoundingBox3d box(100, 100, 100, 200, 200, 200);
    list.CalcBoundingBox(box, true);
    EXPECT_EQ(LimitsOf(box), (Limits{-3, -2, -1, 5, 9, 7}));
    EXPECT_EQ(box.GetCount(), 5u);
    list.CalcBoundingBox(box, false);
    EXPECT_EQ(LimitsOf(box), (Limits{0, 0, -1, 5, 2, 1}));
    EXPECT_EQ(box.GetCount(), 3u);
    KaPointList().CalcBoundingBox(box, true);
    EXPECT_FALSE(box.IsValid());
}

TEST(KaAlignedBoundingBox3d, BoxInAFrameOfItsOwn)
{
    // The frame is turned by 30° about z and moved; the box holds frame coordinates.
    const KaAffinMap3d toWorld = KaAffinMap3d::Translate(10, 20, 5) * KaAffinMap3d::RotZ(std::numbers::pi / 6);
    const KaAffinMap3d toFrame = KaAffinMap3d::Inv(toWorld);
    KaAlignedBoundingBox3d box(toFrame);
    EXPECT_FALSE(box.IsValid());
    const Eigen::Vector3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0},
                                       {0, 0, 1}, {4, 0, 1}, {4, 2, 1}, {0, 2, 1}};
    for (const Eigen::Vector3d& c : corners)
        box.Update(toWorld * ToPoint(c));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.Box().GetCount(), 8u);
    EXPECT_NEAR(box.GetXSize(), 4, 1e-12);
    EXPECT_NEAR(box.GetYSize(), 2, 1e-12);
    EXPECT_NEAR(box.GetZSize(), 1, 1e-12);
    EXPECT_NEAR(box.GetVol(), 8, 1e-11);
    for (int i = 0; i < 8; ++i) {
        EXPECT_LT(MaxDiff(ToEigen(box.GetPoint(i)), ToEigen(toWorld * ToPoint(corners[i]))), 1e-12) << i;
        EXPECT_EQ(box.GetPoint(i)[3], 1.0);
    }
    EXPECT_LT(MaxDiff(ToEigen(box.GetPoint(8)), Eigen::Vector3d(10, 20, 5)), 1e-12);
    EXPECT_LT(MaxDiff(ToEigen(box.GetPoint(-1)), Eigen::Vector3d(10, 20, 5)), 1e-12);

    EXPECT_TRUE(box.IsInBox(toWorld * KaPoint3d(3.9, 1, 0.5)));
    EXPECT_FALSE(box.IsInBox(toWorld * KaPoint3d(4.1, 1, 0.5)));
    // In world coordinates the point lies inside the axis-parallel hull, but outside the turned box.
    EXPECT_FALSE(box.IsInBox(KaPoint3d(13, 20.5, 5.5)));

    box.InitBox();
    EXPECT_FALSE(box.IsValid());
    EXPECT_LT(MaxDiff(ToEigen(box.GetPoint(8)), Eigen::Vector3d(10, 20, 5)), 1e-12);

    // A singular map keeps its copy as the inverse.
    box.SetMap(KaAffinMap3d::Scale(1, 0, 1));
    box.Update(KaPoint3d(1, 5, 2));
    EXPECT_EQ(ToEigen(box.GetPoint(0)), Eigen::Vector3d(1, 0, 2));
}

TEST(KaAlignedBoundingBox3d, DebugTextsGiveTheCornersInTheWorld)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    CapturedDebugOutput output;
    KaAlignedBoundingBox3d box(KaAffinMap3d::Translate(-1, -2, -3));
    box.Update(KaPoint3d(1, 2, 3));
    box.Update(KaPoint3d(2, 4, 3.5));
    box.Dbgprintf("box %d", 1);
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                                   "box 1",
                                   "KaAlignedBoundingBox3d min: 1.000000 2.000000 3.000000",
                                   "KaAlignedBoundingBox3d max: 2.000000 4.000000 3.500000",
                                   "  dx: 1.000000, dy: 2.000000, dz: 0.500000",
                               }));
}

} // namespace
