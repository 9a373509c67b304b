/*
 * Checks the polar computations of a station in both directions: CalcPoint turns angles and a
 * slope distance into a point, and CalcPolarValues turns a point into the angles and horizontal
 * distance that aim at it. The two count the vertical angle from opposite ends, so results of
 * CalcPolarValues go back into CalcPoint or IntersectRays as kPi - v. Round trips over points from
 * fixed seeds and fixed expected values pin the sign of the beam offset, which stands at right
 * angles to the beam. The remaining tests cut rays with planes and with each other, and check that
 * a failed call leaves its outputs alone.
 */
#include "app/survey/KaVemoMathPolarStation.h"

#include "app/instrument/KaVemoOrientation.h"
#include "app/survey/KaVemoMathAngles.h"
#include "core/points/KaPoint.h"
#include "tests/app/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace survey_test;

DeviceInfo PolarDevice(double e, double absError = 0, double relPpm = 0, double angleGon = 0)
{
    DeviceInfo device;
    // Clears the fields that are not set below, so that no indeterminate value reaches the
    // computation.
    std::memset(&device, 0, sizeof device);
    device.parallelOffset = e;
    device.absDistanceError = absError;
    device.relDistanceErrorPpm = relPpm;
    device.angleError = angleGon;
    return device;
}

// Station (100, 200, 50) with ih 1.6, oriented by π/4, beam offset 5 cm.
const CVemoStandpunkt kStation(L"S", 100, 200, 50, 1.6);
constexpr double kE = 0.05;

// With tol 0 the comparison is exact, which the tests use to show that a point was not touched.
void ExpectPoint(const KaPoint& p, double x, double y, double z, double tol, const char* what = "")
{
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
    EXPECT_NEAR(p.z, z, tol) << what;
}

TEST(KaVemoMathPolarStation, PolarPointWithOffsetAdditionAndAccuracy)
{
    // The orientation is added to Hz: a reading of 3.0 looks in the direction 3.0 + π/4 = 3.785
    // rad.
    const KaVemoOrientation orientation(kPi / 4, 1, 0, true);
    const KaVemoMathPolarStation polar(kStation, orientation, PolarDevice(kE, 0.002, 2, 0.0003));
    KaPoint p(5, 1, 1, 1);
    p.SetName(L"old");
    ASSERT_EQ(polar.CalcPoint(3.0, 80 * kGon, 25, 1.3, 0, p), KaVemoMathPolarStation::kPointFound);
    // The offset e tilts with the beam: the horizontal distance is 25 sin v - e cos v = 23.7764 -
    // 0.0155 = 23.7610, and the height is 51.6 + 25 cos v + e sin v - 1.3 = 51.6 + 7.7254 + 0.0476
    // - 1.3 = 58.0730.
    ExpectPoint(p, 80.995570951, 185.737637137, 58.072977685, 1e-9);
    // The distance error is 0.002 + 25 * 2e-6 = 0.00205 and the angle error across the sight is 25
    // * 0.0003 gon = 0.000118 m; the root of the sum of their squares is 0.002053.
    EXPECT_NEAR(p.dx, 0.002053382, 1e-9);
    // A computed point is a new one, so the id 5 and the name it came with must be gone.
    EXPECT_EQ(p.GetId(), 0u);
    EXPECT_TRUE(p.GetName().empty());

    // The addition lengthens the beam before it is split up: 0.0344 * cos 80 gon raises z by 10.6
    // mm.
    ASSERT_EQ(polar.CalcPoint(3.0, 80 * kGon, 25, 1.3, 0.0344, p), KaVemoMathPolarStation::kPointFound);
    ExpectPoint(p, 80.969403852, 185.717999365, 58.083607870, 1e-9, "addition");
    EXPECT_NEAR(p.dx, 0.002053382, 1e-9) << "the accuracy takes the distance without the addition";

    ASSERT_EQ(polar.CalcPoint(3.0, 80 * kGon, 100, 1.3, 0, p), KaVemoMathPolarStation::kPointFound);
    // At 100 m both parts grow: 0.0022 along the sight and 0.000471 across it give 0.00225.
    EXPECT_NEAR(p.dx, 0.002249903575, 1e-12);
}

TEST(KaVemoMathPolarStation, ScaleIsNotAppliedAndAHorizontalSightKeepsTheInstrumentHeight)
{
    const KaVemoMathPolarStation polar(kStation, 0.3, 0, 0, 0, 0, 0.5);
    KaPoint p;
    polar.CalcPoint(1.0, kPi / 2, 10, 1.2, 0, p);
    // With the scale applied, the 10 m would shrink to 5 m. At a zenith angle of 90 degrees the
    // beam adds no height, which leaves 50 + 1.6 - 1.2 = 50.4.
    ExpectPoint(p, 100 + 10 * std::cos(1.3), 200 + 10 * std::sin(1.3), 50 + 1.6 - 1.2, 1e-12);
    EXPECT_EQ(polar.GetScale(), 0.5);
}

TEST(KaVemoMathPolarStation, PointingValuesOfTheWorkedPoint)
{
    double hz = 0, v = 0, hd = 0;
    const KaPoint3d target(80.995570951, 185.737637137, 58.072977685);
    ASSERT_EQ(CalcPolarValues(hz, v, hd, target, 1.3, kStation, kPi / 4, kE), 0);
    // Hz is the direction minus the orientation without reduction to one turn. The direction to
    // the target comes out as -2.498 rad, and subtracting π/4 gives -3.283, which is 3.0 less a
    // full turn.
    EXPECT_NEAR(hz, 3.0 - 2 * kPi, 1e-9);
    // v is the supplement of the zenith angle: 120 gon here for a zenith angle of 80 gon.
    EXPECT_NEAR(kPi - v, 80 * kGon, 1e-9);
    EXPECT_NEAR(hd, 23.760962058, 1e-8);
}

TEST(KaVemoMathPolarStation, PointingStraightAlongTheOrientationAtInstrumentHeight)
{
    // Starting from 1 shows that all three outputs are written, as none of the expected values is
    // 1.
    double hz = 1, v = 1, hd = 1;
    const CVemoStandpunkt station(L"", 10, 20, 5, 1.5);
    const double phi = 0.7;
    const KaPoint3d target(10 + 30 * std::cos(phi), 20 + 30 * std::sin(phi), 6.5);
    ASSERT_EQ(CalcPolarValues(hz, v, hd, target, 0, station, phi, 0), 0);
    EXPECT_NEAR(hz, 0, 1e-12);
    EXPECT_NEAR(v, kPi / 2, 1e-12);
    EXPECT_NEAR(hd, 30, 1e-12);
}

TEST(KaVemoMathPolarStation, PointingValuesFollowedByThePolarPointReturnTheTarget)
{
    // A fixed seed repeats the same targets in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-60, 60);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    for (double e : {0.0, 0.05, -0.08}) {
        for (int i = 0; i < 40; ++i) {
            const double phi = angle(random);
            const double r = 1.3;
            const KaPoint3d target(100 + offset(random), 200 + offset(random), 50 + offset(random) / 4);
            double hz = 0, v = 0, hd = 0;
            ASSERT_EQ(CalcPolarValues(hz, v, hd, target, r, kStation, phi, e), 0);
            // Height of the reflector above the instrument's axis; r is added because the beam
            // aims at the reflector and not at the ground point.
            const double dh = target.z() - kStation.GetZ() - kStation.GetInstrumentHeight() + r;
            // Beam and offset form a right angle, so hd² + dh² = beam² + e². For the worked point
            // 564.5833 + 60.4192 - 0.0025 = 625, a beam of 25 m.
            const double beam = std::sqrt(hd * hd + dh * dh - e * e);
            KaPoint p;
            KaVemoMathPolarStation(kStation, phi, e, 0, 0, 0, 1).CalcPoint(hz, kPi - v, beam, r, 0, p);
            ExpectPoint(p, target.x(), target.y(), target.z(), 1e-9);
        }
    }
}

TEST(KaVemoMathPolarStation, PointingValuesThatAreNotNumbersFail)
{
    double hz = 7, v = 8, hd = 9;
    // Closer to the instrument than the beam offset.
    const KaPoint3d near(100.01, 200, 51.6);
    // The target is 1 cm from the axis and the offset is 5 cm: 0.0001 - 0.0025 is negative, so no
    // beam length exists.
    EXPECT_EQ(CalcPolarValues(hz, v, hd, near, 0, kStation, 0, kE), 1);
    const KaPoint3d nowhere(std::nan(""), 200, 51.6);
    // The offset is 0 here, so the coordinate that is not a number is the sole reason to fail.
    EXPECT_EQ(CalcPolarValues(hz, v, hd, nowhere, 0, kStation, 0, 0), 1);
    // A caller may keep its earlier values after a failure, because nothing is written before the
    // result is known to be usable.
    EXPECT_EQ(hz, 7);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(hd, 9);
}

TEST(KaVemoMathPolarStation, PointingValuesGiveAReadingWithinOneTurn)
{
    const CVemoStandpunkt origin(L"", 0, 0, 0, 1.5);
    const double phi = 399 * kGon;
    // Direction -199 gon less orientation 399 gon gives Hz = -598 gon, more than a full turn below
    // zero.
    const KaPoint3d target(10 * std::cos(-199 * kGon), 10 * std::sin(-199 * kGon), 1.5);
    double hz = 0, v = 0, hd = 0;
    ASSERT_EQ(CalcPolarValues(hz, v, hd, target, 0, origin, phi, 0), 0);
    EXPECT_NEAR(hz, -9.39336, 1e-5);
    EXPECT_NEAR(500 - hz / kGon, 1098, 1e-9);
    // The reading is 500 gon less Hz, reduced to one turn: 500 + 598 = 1098, less 800 is 298.
    EXPECT_NEAR(HzToReadingGon(hz), 298, 1e-9);
    EXPECT_NEAR(200 - v / kGon, 100, 1e-9);
}

TEST(KaVemoMathPolarStation, APolarPointLiesOnItsOwnMeasuringRay)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    // Keeps the sights at least 40 gon away from the vertical, where a horizontal direction would
    // lose its meaning.
    std::uniform_real_distribution<double> zenith(40 * kGon, 160 * kGon);
    std::uniform_real_distribution<double> distance(1, 80);
    for (double e : {0.0, 0.05, -0.03}) {
        for (int i = 0; i < 40; ++i) {
            const double phi = angle(random), hz = angle(random), v = zenith(random), d = distance(random);
            KaPoint p;
            KaVemoMathPolarStation(kStation, phi, e, 0, 0, 0, 1).CalcPoint(hz, v, d, 0, 0, p);
            // GetLine takes no reflector height, so CalcPoint gets 0 above; otherwise the point
            // would lie below the ray by that height.
            const KaLine3d ray = GetLine(hz, v, kStation, phi, e);
            EXPECT_LT(ray.getNormDistance(KaPoint3d(p.x, p.y, p.z)), 1e-10) << e;
            // The ray starts at the foot of the beam offset and not at the axis; only from there
            // is the distance exactly d.
            EXPECT_NEAR(ray.getStart().Distance(KaPoint3d(p.x, p.y, p.z)), d, 1e-10) << e;
        }
    }
    // The worked point: 9.5 mm off a ray whose offset had the wrong sign.
    KaPoint p;
    KaVemoMathPolarStation(kStation, kPi / 4, kE, 0, 0, 0, 1).CalcPoint(3.0, 80 * kGon, 25, 0, 0, p);
    ExpectPoint(p, 80.995570951, 185.737637137, 59.372977685, 1e-9);
    EXPECT_LT(GetLine(3.0, 80 * kGon, kStation, kPi / 4, kE).getNormDistance(KaPoint3d(p.x, p.y, p.z)), 1e-12);
}

TEST(KaVemoMathPolarStation, RayMeetsAPlane)
{
    // The ray leaves (0, 0, 1.5) horizontally along x. The planes are given as a x + b y + c z + d
    // = 0, so x = 10 has d = -10, and the normal need not have length 1.
    const CVemoStandpunkt origin(L"", 0, 0, 0, 1.5);
    const KaVemoMathPolarStation polar(origin, 0, 0, 0, 0, 0, 1);
    struct Case {
        const char* what;
        double a, b, c, d;
        bool planeCoordinates;
        int result;
        double x, y, z;
    } cases[] = {
        {"plane x = 10", 1, 0, 0, -10, false, KaVemoMathPolarStation::kPointFound, 10, 0, 1.5},
        {"in the plane's own system", 1, 0, 0, -10, true, KaVemoMathPolarStation::kPointFound, 0, 1.5, 0},
        {"normal and D scale together", 2, 0, 0, -20, false, KaVemoMathPolarStation::kPointFound, 10, 0, 1.5},
        {"opposite normal", -4, 0, 0, 40, false, KaVemoMathPolarStation::kPointFound, 10, 0, 1.5},
        {"horizontal ray and plane z = 5", 0, 0, 1, -5, false, KaVemoMathPolarStation::kNoPoint, 7, 7, 7},
        {"no normal", 0, 0, 0, -5, false, KaVemoMathPolarStation::kNoPoint, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // Id 3 and the sevens mark a point that was not written; a hit replaces the coordinates
        // and sets the id to 0.
        KaPoint p(3, 7, 7, 7);
        EXPECT_EQ(polar.IntersectPlane(0, kPi / 2, c.a, c.b, c.c, c.d, c.planeCoordinates, p), c.result) << c.what;
        ExpectPoint(p, c.x, c.y, c.z, 1e-12, c.what);
        EXPECT_EQ(p.GetId(), c.result == KaVemoMathPolarStation::kPointFound ? 0u : 3u) << c.what;
    }
}

TEST(KaVemoMathPolarStation, PlaneIntersectionOfAnOffsetRayIsItsPolarPoint)
{
    const KaVemoMathPolarStation polar(kStation, kPi / 4, kE, 0, 0, 0, 1);
    KaPoint onRay;
    polar.CalcPoint(3.0, 80 * kGon, 25, 0, 0, onRay);
    // An oblique plane through that point.
    const double a = 0.3, b = -0.5, c = 0.8;
    // Solves the plane equation for d with the polar point put in, so that the plane contains it
    // whatever the length of the normal.
    const double d = -(a * onRay.x + b * onRay.y + c * onRay.z);
    KaPoint hit;
    ASSERT_EQ(polar.IntersectPlane(3.0, 80 * kGon, a, b, c, d, false, hit), KaVemoMathPolarStation::kPointFound);
    ExpectPoint(hit, onRay.x, onRay.y, onRay.z, 1e-9);
}

TEST(KaVemoMathPolarStation, ForwardIntersectionOfTwoRays)
{
    const CVemoStandpunkt first(L"1", 0, 0, 0, 1.5);
    const CVemoStandpunkt second(L"2", 100, 0, 0, 1.5);
    // The second station has its own orientation: its reading of 1.856 plus 0.5 gives 2.356 rad,
    // the direction from (100, 0) to (40, 60).
    const KaVemoOrientation secondOrientation(0.5, 1, 0, true);
    const KaVemoMathPolarStation polar(first, 0, 0, 0, 0, 0, 1);
    struct Case {
        const char* what;
        double v2;
        double x, y, z, tol;
    } cases[] = {
        {"exact sights", 1.470955934019, 40, 60, 10, 1e-8},
        {"second zenith 1 mgon off", 1.470955934019 + 0.001 * kGon, 39.999925, 59.999981, 9.999324, 1e-6},
    };
    // With the second zenith angle 1 mgon off, the rays pass each other by about 1.3 mm. The
    // result drops by 0.68 mm, so it lies about midway between them.
    for (const Case& c : cases) {
        KaPoint p(4, 7, 7, 7);
        ASSERT_EQ(polar.IntersectRays(0.982793723247, 1.453463950571, 1.856194490192, c.v2, second, secondOrientation,
                                      PolarDevice(0), p),
                  KaVemoMathPolarStation::kPointFound)
            << c.what;
        ExpectPoint(p, c.x, c.y, c.z, c.tol, c.what);
        EXPECT_EQ(p.GetId(), 0u);
    }
}

TEST(KaVemoMathPolarStation, ForwardIntersectionUsesEachStationsBeamOffset)
{
    const CVemoStandpunkt second(L"2", 130, 170, 48, 1.4);
    const double phi2 = 5.1, e2 = -0.03;
    const KaPoint3d target(112, 236, 61);
    double hz1 = 0, v1 = 0, hz2 = 0, v2 = 0, hd = 0;
    ASSERT_EQ(CalcPolarValues(hz1, v1, hd, target, 0, kStation, kPi / 4, kE), 0);
    ASSERT_EQ(CalcPolarValues(hz2, v2, hd, target, 0, second, phi2, e2), 0);
    const KaVemoMathPolarStation polar(kStation, kPi / 4, kE, 0, 0, 0, 1);
    KaPoint p;
    // The offset of the first station comes from the object and that of the second from the device
    // passed in. With 0.05 and -0.03, mixing them up would move the point far beyond the
    // tolerance.
    ASSERT_EQ(polar.IntersectRays(hz1, kPi - v1, hz2, kPi - v2, second, KaVemoOrientation(phi2, 1, 0, true),
                                  PolarDevice(e2), p),
              KaVemoMathPolarStation::kPointFound);
    ExpectPoint(p, target.x(), target.y(), target.z(), 1e-9);
}

TEST(KaVemoMathPolarStation, RaysCloserToParallelThanTheToleranceGiveNoPoint)
{
    const CVemoStandpunkt first(L"1", 0, 0, 0, 1.5);
    const CVemoStandpunkt second(L"2", 10, 0, 0, 1.5);
    const KaVemoMathPolarStation polar(first, 0, 0, 0, 0, 0, 1);
    const KaVemoOrientation orientation(0, 1, 0, true);
    // The rays start 10 m apart. At 0.2 degree they still meet about 2.9 km away; at 0.05 degree
    // it would be about 11.5 km, and that is refused.
    const double degree = kPi / 180;
    struct Case {
        const char* what;
        double hz2;
        int result;
    } cases[] = {
        {"parallel", kPi / 2, KaVemoMathPolarStation::kNoPoint},
        {"0.05 degree apart", kPi / 2 + 0.05 * degree, KaVemoMathPolarStation::kNoPoint},
        {"0.2 degree apart", kPi / 2 + 0.2 * degree, KaVemoMathPolarStation::kPointFound},
    };
    for (const Case& c : cases) {
        KaPoint p(4, 7, 7, 7);
        EXPECT_EQ(polar.IntersectRays(kPi / 2, kPi / 2, c.hz2, kPi / 2, second, orientation, PolarDevice(0), p), c.result)
            << c.what;
        if (c.result == KaVemoMathPolarStation::kNoPoint)
            ExpectPoint(p, 7, 7, 7, 0, c.what);
    }
}

} // namespace
