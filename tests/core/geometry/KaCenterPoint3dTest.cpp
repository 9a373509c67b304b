/*
 * Drives a running weighted mean of 3D points through adding, removing, moving, resetting and
 * merging, and compares mean and total weight with values worked out by hand or summed with Eigen.
 * Within a test the steps share one object, so each expected value depends on the calls before it
 * and their order matters.
 */
#include "core/geometry/KaCenterPoint3d.h"

#include "tests/core/geometry/EigenOracle.h"
#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void ExpectCenter(const KaCenterPoint3d& c, const Eigen::Vector3d& mean, int count)
{
    EXPECT_LT(MaxDiff(ToEigen(c.Point()), mean), 1e-12) << ToEigen(c.Point()).transpose();
    EXPECT_EQ(c.GetCount(), count);
}

TEST(KaCenterPoint3d, AddAndSubtractKeepTheMean)
{
    KaCenterPoint3d c;
    ExpectCenter(c, {0, 0, 0}, 0);
    c.Add(1, 2, 3, 1).Add(KaPoint3d(3, 2, 1), 1);
    ExpectCenter(c, {2, 2, 2}, 2);
    EXPECT_EQ(c.Point()[3], 1.0);
    c.Subtract(3, 2, 1);
    ExpectCenter(c, {1, 2, 3}, 1);
    c.Subtract(KaPoint3d(1, 2, 3));
    ExpectCenter(c, {0, 0, 0}, 0);
    // Taking a point from an empty centre changes nothing; the count does not drop to -1.
    c.Subtract(5, 5, 5);
    ExpectCenter(c, {0, 0, 0}, 0);

    // Weights.
    c.Add(0, 0, 0, 3).Add(4, 8, -4, 1);
    // The weights give (3 * 0 + 1 * 4) / 4 = 1 for x, likewise 8 / 4 = 2 and -4 / 4 = -1.
    ExpectCenter(c, {1, 2, -1}, 4);
    EXPECT_EQ(c.x(), 1);
    EXPECT_EQ(c.y(), 2);
    EXPECT_EQ(c.z(), -1);

    // A total weight of 0 has no mean: nothing changes.
    c.Add(100, 100, 100, -4);
    ExpectCenter(c, {1, 2, -1}, 4);

    c.Move(1, 1, 1);
    ExpectCenter(c, {2, 3, 0}, 4);
    c.Reset(7, 8, 9);
    ExpectCenter(c, {7, 8, 9}, 0);
    c.Move(1, 1, 1);
    // At weight 0 a move is ignored, unlike the same move at weight 4 above.
    ExpectCenter(c, {7, 8, 9}, 0);
    // A reset point has weight 0: the next point is the mean.
    c.Add(1, 1, 1, 2);
    ExpectCenter(c, {1, 1, 1}, 2);
}

TEST(KaCenterPoint3d, MergingMeans)
{
    const struct {
        const char* name;
        Eigen::Vector3d a;
        int na;
        Eigen::Vector3d b;
        int nb;
        Eigen::Vector3d mean;
        int count;
    } cases[] = {
        {"weighted", {0, 0, 0}, 1, {4, 4, 4}, 3, {3, 3, 3}, 4},
        {"one empty", {9, 9, 9}, 0, {1, 2, 3}, 2, {1, 2, 3}, 2},
        {"both empty", {9, 9, 9}, 0, {5, 5, 5}, 0, {0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KaCenterPoint3d a;
        // Reset leaves weight 0, so an operand with count 0 still holds coordinates such as (9, 9,
        // 9), which must not enter the merged mean.
        a.Reset(c.a.x(), c.a.y(), c.a.z());
        if (c.na)
            a.Add(c.a.x(), c.a.y(), c.a.z(), c.na);
        KaCenterPoint3d b;
        b.Reset(c.b.x(), c.b.y(), c.b.z());
        if (c.nb)
            b.Add(c.b.x(), c.b.y(), c.b.z(), c.nb);
        ExpectCenter(a.Add(b), c.mean, c.count);
    }
}

TEST(KaCenterPoint3d, MeanOfManyPoints)
{
    // The label of a room: the mean of its polygon's vertices, the closing point counted again.
    RandomGeometry random(3);
    KaCenterPoint3d c;
    Eigen::Vector3d sum(0, 0, 0);
    std::vector<Eigen::Vector3d> points;
    for (int i = 0; i < 500; ++i) {
        points.push_back(random.Vector(1000));
        sum += points.back();
        c.Add(ToPoint(points.back()), 1);
    }
    ExpectCenter(c, sum / 500, 500);
    // Removing indices 499 down to 250 leaves the first 250 points.
    for (int i = 499; i >= 250; --i) {
        sum -= points[static_cast<std::size_t>(i)];
        c.Subtract(ToPoint(points[static_cast<std::size_t>(i)]));
    }
    ExpectCenter(c, sum / 250, 250);
}

TEST(KaCenterPoint3d, DebugText)
{
    CapturedDebugOutput output;
    KaCenterPoint3d c;
    // Weight 2 on a single point leaves the mean at that point.
    c.Add(1.5, -2, 0.25, 2);
    c.DbgPrintf("centre %s", "A");
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                                   "centre A",
                                   "m_iCount: 2, m_x 1.500000, m_y -2.000000, m_z 0.250000",
                               }));
}

} // namespace
