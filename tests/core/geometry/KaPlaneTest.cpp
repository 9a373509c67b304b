#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "core/objects/KaObject.h"
#include "core/points/KaPoint.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <numbers>
#include <sstream>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace plane_test {
namespace {

using Hyperplane = Eigen::Hyperplane<double, 3>;

constexpr double kTilt = std::numbers::pi / 180;

KaPlane MakePlane(double a, double b, double c, double d, unsigned int id = 0, const std::wstring& name = L"")
{
    KaPlane plane;
    plane.SetId(id);
    plane.SetName(name);
    plane.A() = a;
    plane.B() = b;
    plane.C() = c;
    plane.D() = d;
    return plane;
}

Eigen::Vector3d Normal(const KaPlane& plane) { return {plane.A(), plane.B(), plane.C()}; }

// A plane at the given angle to the xy-plane, tilted about the x axis.
KaPlane Tilted(double degrees) { return MakePlane(0, std::sin(degrees * kTilt), std::cos(degrees * kTilt), 0); }

TEST(KaPlane, AnglesBetweenPlanes)
{
    const KaPlane plane = MakePlane(0, 0, 2, -1);
    KaPlane mirrored = plane;
    mirrored.MirrorNormal();
    EXPECT_EQ(Normal(mirrored), Eigen::Vector3d(0, 0, -2));
    EXPECT_EQ(mirrored.D(), 1.0);

    const struct {
        const char* what;
        KaPlane other;
        bool parallel;
        bool normal;
        double angle;
    } cases[] = {
        {"itself", plane, true, false, 0},
        {"mirrored", mirrored, false, true, std::numbers::pi},
        {"2e-7 rad", MakePlane(0, std::sin(2e-7), std::cos(2e-7), 0), true, false, 2e-7},
        {"1e-6 rad", MakePlane(0, std::sin(1e-6), std::cos(1e-6), 0), false, false, 1e-6},
        {"40 degrees", Tilted(40), false, false, 40 * kTilt},
        {"50 degrees", Tilted(50), false, true, 50 * kTilt},
        {"perpendicular", MakePlane(3, 0, 0, 0), false, true, std::numbers::pi / 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plane.IsParallel(c.other), c.parallel) << c.what;
        EXPECT_EQ(plane.IsNormal(c.other), c.normal) << c.what;
        EXPECT_NEAR(plane.CalcAngle(c.other), c.angle, 1e-9) << c.what;
    }
    // Rounding puts the cosine of these opposite normals below -1.
    const KaPlane slanted = MakePlane(-0.5, 0.9, 0.8, 0);
    const KaPlane opposite = MakePlane(0.1, -0.18000000000000002, -0.16000000000000003, 0);
    EXPECT_EQ(slanted.CalcAngle(opposite), std::numbers::pi);
    EXPECT_TRUE(slanted.IsNormal(opposite));

    EXPECT_EQ(MakePlane(0, 0, 1, -1).Dist(MakePlane(0, 0, 1, -3)), 2.0);
    EXPECT_EQ(MakePlane(0, 0, 1, -1).Dist(Tilted(10)), 0.0);
}

TEST(KaPlane, DistancesAndProjectionAgreeWithEigen)
{
    RandomGeometry random(31);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d n = random.Vector(3);
        const double d = random.Value(-10, 10);
        const KaPlane plane = MakePlane(n.x(), n.y(), n.z(), d);
        const Hyperplane oracle(n.normalized(), d / n.norm());
        const Eigen::Vector3d p = random.Vector();
        const KaPoint point(7, p.x(), p.y(), p.z());
        EXPECT_NEAR(plane.Dist(point), oracle.signedDistance(p), 1e-12);
        EXPECT_NEAR(plane.Dist(p.x(), p.y(), p.z()), oracle.signedDistance(p), 1e-12);
        EXPECT_NEAR(plane.FastDist(point), n.dot(p) + d, 1e-12);

        // The foot of the perpendicular also for a normal that is not a unit vector.
        KaPoint out(9, 0, 0, 0);
        out.dx = 0.5;
        ASSERT_TRUE(plane.ProjectPoint(&out, point));
        EXPECT_LT(MaxDiff(Eigen::Vector3d(out.x, out.y, out.z), oracle.projection(p)), 1e-12);
        EXPECT_EQ(out.GetId(), 9u);
        EXPECT_EQ(out.dx, 0.5);
    }
    KaPoint untouched(1, 1, 2, 3);
    EXPECT_FALSE(KaPlane().ProjectPoint(&untouched, KaPoint(2, 5, 5, 5)));
    EXPECT_EQ(untouched.x, 1.0);
    EXPECT_FALSE(KaPlane().IsValid());
    EXPECT_TRUE(MakePlane(0, 0, 1e-300, 0).IsValid());
}

TEST(KaPlane, IntersectionLineOfTwoPlanes)
{
    KaVector point(3), direction(3);
    ASSERT_TRUE(MakePlane(1, 0, 0, -1).CalcIntersection(&point, &direction, MakePlane(0, 1, 0, -2)));
    EXPECT_EQ(Eigen::Vector3d(point[1], point[2], point[3]), Eigen::Vector3d(1, 2, 0));
    EXPECT_EQ(Eigen::Vector3d(direction[1], direction[2], direction[3]), Eigen::Vector3d(0, 0, 1));

    // Pairs whose line runs parallel to the xy-plane, and random pairs.
    RandomGeometry random(37);
    std::vector<std::pair<KaPlane, KaPlane>> pairs = {
        {MakePlane(0, 0, 1, 0), MakePlane(1, 0, 0, 0)},
        {MakePlane(0, 0, 3, -6), MakePlane(0, 2, 0, 1)},
        {MakePlane(1, 1, 1, -1), MakePlane(0, 0, 2, -8)},
    };
    for (int i = 0; i < 10; ++i) {
        const Eigen::Vector3d a = random.Vector(2), b = random.Vector(2);
        pairs.emplace_back(MakePlane(a.x(), a.y(), a.z(), random.Value(-5, 5)),
                           MakePlane(b.x(), b.y(), b.z(), random.Value(-5, 5)));
    }
    for (const auto& [first, second] : pairs) {
        ASSERT_TRUE(first.CalcIntersection(&point, &direction, second));
        const Eigen::Vector3d p(point[1], point[2], point[3]);
        const Eigen::Vector3d d(direction[1], direction[2], direction[3]);
        EXPECT_NEAR(d.norm(), 1, 1e-12);
        for (const KaPlane* plane : {&first, &second}) {
            EXPECT_NEAR(plane->Dist(p.x(), p.y(), p.z()), 0, 1e-9);
            EXPECT_NEAR(Normal(*plane).normalized().dot(d), 0, 1e-12);
        }
    }

    // Parallel and opposite planes have no line; nothing is written.
    KaVector before(7.0, 8.0, 9.0);
    point = before;
    direction = before;
    EXPECT_FALSE(MakePlane(0, 0, 1, 0).CalcIntersection(&point, &direction, MakePlane(0, 0, 2, -4)));
    EXPECT_FALSE(MakePlane(0, 0, 1, 0).CalcIntersection(&point, &direction, MakePlane(0, 0, -1, -4)));
    EXPECT_TRUE(point == before);
    EXPECT_TRUE(direction == before);

    // As many direction elements as the vector holds.
    KaVector shortDirection(2);
    shortDirection[2] = 5;
    KaVector longPoint(5);
    longPoint[4] = 6;
    ASSERT_TRUE(MakePlane(1, 0, 0, -1).CalcIntersection(&longPoint, &shortDirection, MakePlane(0, 0, 1, 0)));
    EXPECT_EQ(shortDirection[2], -1.0);
    EXPECT_EQ(longPoint[4], 6.0);
}

TEST(KaPlane, PointOnTheAxisOfTheLargestNormalComponent)
{
    const struct {
        KaPlane plane;
        Eigen::Vector3d expected;
    } cases[] = {
        {MakePlane(2, 0.5, 0.5, -4), {2, 0, 0}},
        {MakePlane(0.5, -4, 1, 2), {0, 0.5, 0}},
        {MakePlane(1, 1, 2, -4), {0, 0, 2}},
        {MakePlane(3, 0, 3, -6), {0, 0, 2}},
        {MakePlane(2, 2, 1, -4), {0, 0, 4}}, // a tie of A and B goes to the z axis
        {MakePlane(2, -2, 0, -4), {0, -2, 0}}, // unless C is 0
        {MakePlane(0, 0, 0, 5), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const KaVector v = c.plane.CalcPlaneVectorForSip();
        ASSERT_EQ(v.GetSize(), 3);
        EXPECT_EQ(Eigen::Vector3d(v.GetElem(1), v.GetElem(2), v.GetElem(3)), c.expected);
    }
}

TEST(KaPlane, CopiesAndFlags)
{
    KaPlane plane = MakePlane(1, 2, 3, 4, 12, L"Decke");
    plane.SetActive(true);
    plane.SetFlag(KaPlane::kFlagGuiSelect);
    const KaPlane copy(plane);
    KaPlane assigned;
    assigned = plane;
    for (const KaPlane* p : {&copy, static_cast<const KaPlane*>(&assigned)}) {
        EXPECT_EQ(p->GetId(), 12u);
        EXPECT_EQ(p->GetName(), L"Decke");
        EXPECT_EQ(p->GetFlag(), 3);
        double a = 0, b = 0, c = 0, d = 0;
        p->Get(&a, &b, &c, &d);
        EXPECT_EQ(Eigen::Vector4d(a, b, c, d), Eigen::Vector4d(1, 2, 3, 4));
    }
    KaVector normal(2);
    double d = 0;
    plane.Get(&normal, &d);
    EXPECT_EQ(normal[2], 2.0);
    EXPECT_EQ(d, 4.0);

    EXPECT_EQ(IsPlaneFlagGuiSelect(&plane), 1u);
    EXPECT_EQ(IsPlaneFlagGuiCheckActive(&plane), 2u);
    plane.SetActive(false);
    EXPECT_FALSE(plane.IsActive());
    EXPECT_EQ(IsPlaneFlagGuiCheckActive(&plane), 0u);
    EXPECT_EQ(IsPlaneFlagGuiSelect(&plane), 1u);
    const KaObject notAPlane(5);
    EXPECT_EQ(IsPlaneFlagGuiSelect(&notAPlane), 0u);

    KaPlaneList list;
    list.Add(MakePlane(0, 0, 1, 0, 1));
    list.Add(MakePlane(0, 0, 1, 0, 2))->SetActive(true);
    list.Add(MakePlane(0, 0, 1, 0, 3))->SetActive(true);
    EXPECT_EQ(list.CountActivePlanes(), 2);
    EXPECT_EQ(list.GetActivePlane()->GetId(), 2u);
    const KaPlaneList copiedList(list);
    EXPECT_EQ(copiedList.CountActivePlanes(), 2);
    EXPECT_EQ(KaPlaneList().GetActivePlane(), nullptr);
}

TEST(KaPlane, TextForm)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    MakePlane(0, 0.6, -0.8, 12.5, 3, L"Wand Süd").Write(text);
    const auto column = [](const std::string& value) { return " " + std::string(21 - value.size(), ' ') + value; };
    EXPECT_EQ(text.str(), "    3 \"Wand Süd\"" + column("0") + column("0.6") + column("-0.8") + column("12.5"));
}

} // namespace
} // namespace plane_test
