#include "core/geometry/Ka3dSelectVolume.h"

#include <gtest/gtest.h>

namespace {

// A pyramid about the apex (10, 20, 30), opening upwards with sides at 45°.
Ka3dSelectVolume Pyramid()
{
    Ka3dSelectVolume volume;
    volume.SetApex(KaPoint3d(10, 20, 30));
    const double normals[Ka3dSelectVolume::kSides][3] = {{-1, 0, 1}, {1, 0, 1}, {0, -1, 1}, {0, 1, 1}};
    for (int i = 0; i < Ka3dSelectVolume::kSides; ++i) {
        volume.Side(i).A() = normals[i][0];
        volume.Side(i).B() = normals[i][1];
        volume.Side(i).C() = normals[i][2];
    }
    return volume;
}

TEST(Ka3dSelectVolume, PointsInsideThePyramid)
{
    Ka3dSelectVolume volume = Pyramid();
    const struct {
        const char* name;
        double dx, dy, dz;
        bool inside;
    } cases[] = {
        {"on the axis", 0, 0, 1, true},
        {"off the axis", 0.5, -0.5, 1, true},
        {"on a side", 1, 0, 1, true},
        {"the apex", 0, 0, 0, true},
        {"just outside a side", 1.01, 0, 1, false},
        {"outside another side", 0, -2, 1, false},
        {"below the apex", 0, 0, -1, false},
        {"far up", 99, 99, 100, true},
    };

    EXPECT_FALSE(volume.IsRunning());
    for (const auto& c : cases)
        EXPECT_FALSE(volume.IsInSelectRange(10 + c.dx, 20 + c.dy, 30 + c.dz)) << "stopped: " << c.name;

    volume.StartPyramid();
    EXPECT_TRUE(volume.IsRunning());
    EXPECT_TRUE(volume.IsModePyramid());
    for (const auto& c : cases) {
        EXPECT_EQ(volume.IsInSelectRange(10 + c.dx, 20 + c.dy, 30 + c.dz), c.inside) << c.name;
        EXPECT_EQ(volume.IsInSelectRange(KaPoint3d(10 + c.dx, 20 + c.dy, 30 + c.dz)), c.inside) << c.name;
    }

    volume.Stop();
    EXPECT_FALSE(volume.IsRunning());
    EXPECT_FALSE(volume.IsInSelectRange(10, 20, 31));
}

TEST(Ka3dSelectVolume, CopiesTakeEverything)
{
    Ka3dSelectVolume volume = Pyramid();
    volume.StartPyramid();
    volume.Point(11) = KaPoint(7, 1, 2, 3);
    const Ka3dSelectVolume copy(volume);
    EXPECT_TRUE(copy.IsInSelectRange(10, 20, 31));
    EXPECT_FALSE(copy.IsInSelectRange(10, 20, 29));
    EXPECT_EQ(copy.Point(11).GetId(), 7u);
    EXPECT_EQ(copy.Point(11).z, 3);

    Ka3dSelectVolume assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.IsInSelectRange(10, 20, 31));
    EXPECT_EQ(assigned.GetApex().z(), 30);
    Ka3dSelectVolume moved;
    moved = std::move(assigned);
    EXPECT_TRUE(moved.IsInSelectRange(10, 20, 31));

    const Ka3dSelectVolume fresh;
    EXPECT_EQ(fresh.GetApex()[3], 1.0);
    EXPECT_FALSE(fresh.IsRunning());
}

} // namespace
