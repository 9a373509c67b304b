/*
 * Tests the computation of an instrument's position, orientation and scale from sightings to known
 * control points. Most tests fill a station with measurements, call Compute, check its status and
 * then compare the result with worked numbers, with a second algorithm or with the set-up that the
 * observations were made from. ComputeResiduals is a separate step after Compute and writes into
 * the measurements. A failed Compute must leave the previous result standing, so several tests
 * compute successfully first and then spoil the input.
 */
#include "app/survey/KaVemoMathFreeStation.h"

#include "tests/app/survey/SurveyTestSupport.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace survey_test;

// Zeroes the whole struct so that the residuals depend on the parallel offset e alone.
DeviceInfo Device(double e = 0)
{
    DeviceInfo device;
    std::memset(&device, 0, sizeof device);
    device.parallelOffset = e;
    return device;
}

// The worked example's three measurements, each distance times distanceFactor; perturb adds k·0.5 mgon to
// Hz and k·2 mm to d with k = 1, -1, 0.5.
void AddExample(KaVemoMathFreeStation& station, double distanceFactor = 1, bool perturb = false)
{
    const double k[] = {1, -1, 0.5};
    for (std::size_t i = 0; i < kControlPoints.size(); ++i) {
        const ControlPoint& p = kControlPoints[i];
        const Observation o = ObserveControlPoint(p);
        // 0.0005 gon is half a milligon; kGon turns it into radians. The signs and sizes in k
        // differ so that the errors cannot be absorbed by one common turn or one common scale.
        const double dHz = perturb ? k[i] * 0.0005 * kGon : 0;
        const double dD = perturb ? k[i] * 0.002 : 0;
        station.AddMeasurement(true, p.x, p.y, p.z, o.hz + dHz, o.v, o.d * distanceFactor + dD, kReflector, p.id);
    }
    station.SetInstrumentHeight(kIh);
}

// The residuals of the measurements in list order, in millimetres, to half a micrometre.
void ExpectResidualsMm(const KaVemoMathFreeStation& station, const double (&mm)[3][3])
{
    const KaVemoMathMeasurement* m = station.GetMeasurements().First();
    for (const auto& expected : mm) {
        // A list that is too short ends this helper here, before m is used. ASSERT leaves only the
        // helper, so the calling test goes on but is marked as failed.
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->GetDX() * 1000, expected[0], 0.0005) << m->GetId();
        EXPECT_NEAR(m->GetDY() * 1000, expected[1], 0.0005) << m->GetId();
        EXPECT_NEAR(m->GetDZ() * 1000, expected[2], 0.0005) << m->GetId();
        // The lengths must be derived from the stored components, hence the much tighter limit
        // than for the worked numbers.
        EXPECT_NEAR(m->GetResidual2D(), std::hypot(m->GetDX(), m->GetDY()), 1e-15);
        EXPECT_NEAR(m->GetResidual3D(), std::hypot(m->GetDX(), m->GetDY(), m->GetDZ()), 1e-15);
        m = m->NextConst();
    }
}

TEST(KaVemoMathFreeStation, ObservationsOfTheWorkedExampleMatchItsTable)
{
    // Hz as the driver delivers it (5π/2 minus the reading), V and d of the three sightings.
    const double table[][3] = {{5.695182703632, 1.557069059646, 50.995000},
                               {7.151724702465, 1.584082821690, 60.213288},
                               {2.999695598986, 1.530817639672, 50.039984}};
    for (std::size_t i = 0; i < kControlPoints.size(); ++i) {
        const Observation o = ObserveControlPoint(kControlPoints[i]);
        // Hz may differ by whole turns, so remainder folds the difference to the nearest one. The
        // second sighting, 7.15 rad, is already beyond 2π.
        EXPECT_NEAR(std::remainder(o.hz - table[i][0], 2 * kPi), 0, 1e-11) << i;
        EXPECT_NEAR(o.v, table[i][1], 1e-11) << i;
        EXPECT_NEAR(o.d, table[i][2], 1e-6) << i;
    }
}

TEST(KaVemoMathFreeStation, FindsTheStationOfTheWorkedExampleIn3DAnd2D)
{
    for (bool twoD : {false, true}) {
        KaVemoMathFreeStation station;
        AddExample(station);
        station.SetTwoDimensional(twoD);
        ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
        EXPECT_NEAR(station.GetStation().GetX(), 100, 1e-9);
        EXPECT_NEAR(station.GetStation().GetY(), 200, 1e-9);
        // In 2D no height is computed and z is reported as 0.
        EXPECT_NEAR(station.GetStation().GetZ(), twoD ? 0 : 50, 1e-9);
        EXPECT_EQ(station.GetStation().GetInstrumentHeight(), kIh);
        EXPECT_TRUE(station.GetStation().GetName().empty());
        EXPECT_TRUE(station.GetOrientation().IsValid());
        EXPECT_NEAR(station.GetOrientation().GetAngle(), kPi / 4, 1e-12);
        EXPECT_NEAR(station.GetOrientation().GetScale(), 1, 1e-12);
        EXPECT_EQ(station.GetOrientation().GetStdDev(), 0);
    }
}

// A sighting to a control point at the station (shorter than the shortest sighting in plan) gives no
// direction: the computation refuses it, names it and keeps the previous result.
TEST(KaVemoMathFreeStation, RefusesASightingToAPointAtTheStation)
{
    // What counts is the length in plan, d·sin v. A slope distance of 3 m at a zenith angle of 0.1
    // rad is only 0.30 m in plan and is refused, while a level 1.2 m is accepted; the limit
    // therefore lies between 0.9 and 1.2 m.
    const struct {
        double d, v; // slope distance and zenith angle of the doubtful sighting
        bool refused;
    } cases[] = {{0.2, kPi / 2, true}, {0.9, kPi / 2, true}, {3, 0.1, true}, {1.2, kPi / 2, false}};
    for (const auto& c : cases) {
        KaVemoMathFreeStation station;
        AddExample(station);
        ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
        // The control point has the coordinates of the station itself. In the accepted case the
        // 1.2 m contradict that and pull the fit away, so the position is checked only after a
        // refusal.
        station.AddMeasurement(true, kTrueX, kTrueY, kTrueZ, 1.0, c.v, c.d, 0, 9);
        EXPECT_EQ(station.Compute(), c.refused ? KaVemoMathFreeStation::kSightTooShort : KaVemoMathFreeStation::kComputed)
            << c.d;
        // The id of the refused sighting is 9; after a successful computation it is 0.
        EXPECT_EQ(station.GetRefusedId(), c.refused ? 9u : 0u) << c.d;
        if (c.refused) {
            EXPECT_NEAR(station.GetStation().GetX(), 100, 1e-9);
            EXPECT_NEAR(station.GetOrientation().GetAngle(), kPi / 4, 1e-12);
        }
    }
}

TEST(KaVemoMathFreeStation, ScaledDistancesShowTheScaleInTheResiduals)
{
    KaVemoMathFreeStation station;
    AddExample(station, 1.0001);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    EXPECT_NEAR(station.GetStation().GetX(), 100, 1e-9);
    EXPECT_NEAR(station.GetStation().GetY(), 200, 1e-9);
    // The height is the mean over the sightings and uses the distances without the scale. The
    // height differences are 0.7, -0.8 and 2.0 m, 0.633 m on average, and a ten-thousandth of that
    // lowers the station by 0.063 mm.
    EXPECT_NEAR(station.GetStation().GetZ(), 49.999937, 1e-6);
    EXPECT_NEAR(station.GetOrientation().GetAngle() / kGon, 50, 1e-9);
    EXPECT_NEAR(station.GetOrientation().GetScale(), 0.999900010, 1e-9);

    station.ComputeResiduals(Device());
    // Control coordinate minus measured position, with the scale left out. Point 1 is 50 m away in
    // x, measured as 50.005 m, which gives -5.000 mm. If the scale were applied, the plan
    // residuals would vanish and hide the error in the distances.
    const double mm[][3] = {{-5.000, -1.000, -0.007}, {0.500, -6.000, 0.143}, {4.000, 3.000, -0.137}};
    ExpectResidualsMm(station, mm);
}

TEST(KaVemoMathFreeStation, PerturbedReadingsGiveTheWorkedAdjustment)
{
    KaVemoMathFreeStation station;
    AddExample(station, 1, true);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    EXPECT_NEAR(station.GetStation().GetX(), 99.999350, 1e-6);
    EXPECT_NEAR(station.GetStation().GetY(), 200.000736, 1e-6);
    EXPECT_NEAR(station.GetStation().GetZ(), 49.999969, 1e-6);
    EXPECT_NEAR(station.GetOrientation().GetAngle() / kGon, 49.999771, 1e-6);
    EXPECT_NEAR(station.GetOrientation().GetScale(), 0.999993384, 1e-9);

    station.ComputeResiduals(Device());
    // The height residuals add up to zero because the station height is a mean. Those in plan need
    // not, as the scale is not applied to them.
    const double mm[][3] = {{-1.269, -1.341, 0.004}, {-0.204, 1.200, 0.005}, {1.439, -0.124, -0.009}};
    ExpectResidualsMm(station, mm);
}

// Two control points 100 m apart, seen horizontally from (1050, 1950) with orientation 0.3.
struct TwoPoints {
    double hzA = 2.056194490192;
    double hzB = 0.485398163397;
    double d = 70.710678118655;
};

TEST(KaVemoMathFreeStation, TwoPointsGiveStationAndOrientation)
{
    const TwoPoints two;
    KaVemoMathFreeStation station;
    station.AddMeasurement(true, 1000, 2000, 10, two.hzA, kPi / 2, two.d, 0, 1);
    station.AddMeasurement(true, 1100, 2000, 10, two.hzB, kPi / 2, two.d, 0, 2);
    station.SetInstrumentHeight(1.5);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    EXPECT_NEAR(station.GetStation().GetX(), 1050, 1e-9);
    EXPECT_NEAR(station.GetStation().GetY(), 1950, 1e-9);
    // Level sightings to z = 10 with a reflector height of 0 put the instrument axis at 10, and
    // 1.5 m below it is the station.
    EXPECT_NEAR(station.GetStation().GetZ(), 8.5, 1e-9);
    EXPECT_NEAR(station.GetOrientation().GetAngle(), 0.3, 1e-11);
    EXPECT_NEAR(station.GetOrientation().GetScale(), 1, 1e-11);
}

TEST(KaVemoMathFreeStation, NoRotationIsAFullTurn)
{
    KaVemoMathFreeStation station;
    station.AddMeasurement(true, 10, 0, 0, 0, kPi / 2, 10, 0, 1);
    station.AddMeasurement(true, 20, 0, 0, 0, kPi / 2, 20, 0, 2);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    // Orientation 0 is reported as exactly 2π, so callers must not compare the angle with 0 to
    // find an unrotated set-up.
    EXPECT_EQ(station.GetOrientation().GetAngle(), 2 * kPi);
    EXPECT_EQ(station.GetStation().GetX(), 0);
}

TEST(KaVemoMathFreeStation, TooFewOrDegenerateMeasurementsKeepThePreviousResult)
{
    const TwoPoints two;
    struct Case {
        const char* what;
        bool usedB;
        double dB;
        double hzB;
        int status;
    } cases[] = {
        {"second not used", false, two.d, two.hzB, KaVemoMathFreeStation::kTooFewMeasurements},
        {"second without distance", true, 0, two.hzB, KaVemoMathFreeStation::kTooFewMeasurements},
        {"local points coincide", true, two.d, two.hzA, KaVemoMathFreeStation::kDegenerate},
        {"reading not a number", true, two.d, std::nan(""), KaVemoMathFreeStation::kDegenerate},
    };
    for (const Case& c : cases) {
        KaVemoMathFreeStation station;
        station.AddMeasurement(true, 1000, 2000, 10, two.hzA, kPi / 2, two.d, 0, 1);
        KaVemoMathMeasurement* b = station.AddMeasurement(true, 1100, 2000, 10, two.hzB, kPi / 2, two.d, 0, 2);
        // This success provides the result that the failures below have to preserve. The second
        // measurement is changed only afterwards, through the pointer that AddMeasurement
        // returned.
        ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);

        b->SetUsed(c.usedB);
        b->SetSlopeDistance(c.dB);
        b->SetHz(c.hzB);
        EXPECT_EQ(station.Compute(), c.status) << c.what;
        EXPECT_NEAR(station.GetStation().GetX(), 1050, 1e-9) << c.what;
        EXPECT_NEAR(station.GetOrientation().GetAngle(), 0.3, 1e-11) << c.what;
        EXPECT_TRUE(station.GetOrientation().IsValid()) << c.what;
    }
    KaVemoMathFreeStation fresh;
    EXPECT_EQ(fresh.Compute(), KaVemoMathFreeStation::kTooFewMeasurements);
    // Without an earlier success there is nothing to keep, and the orientation stays invalid.
    EXPECT_FALSE(fresh.GetOrientation().IsValid());
}

TEST(KaVemoMathFreeStation, ComputeLeavesTheMeasurementsAsTheyWere)
{
    KaVemoMathFreeStation station;
    AddExample(station);
    KaVemoMathMeasurement* first = station.GetMeasurements().First();
    // Compute must neither set nor clear residuals; that is left to ComputeResiduals. The values
    // are far from real ones, so a change would show.
    first->SetResiduals(0.1, 0.2, 0.3);
    const KaVemoMathMeasurement before(*first);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    EXPECT_EQ(first->GetHz(), before.GetHz());
    EXPECT_EQ(first->GetSlopeDistance(), before.GetSlopeDistance());
    EXPECT_EQ(first->GetDX(), 0.1);
    EXPECT_EQ(first->GetDZ(), 0.3);
    EXPECT_EQ(before.GetDX(), 0) << "a copy starts without residuals";
    EXPECT_TRUE(before.IsUsed());
    EXPECT_EQ(before.GetId(), first->GetId());
}

TEST(KaVemoMathFreeStation, ResidualsSkipMeasurementsThatAreNotUsable)
{
    KaVemoMathFreeStation station;
    AddExample(station, 1.0001);
    // Marked as used but with distance 0. It counts as having no distance and is passed over, so
    // Compute succeeds instead of refusing it as too short.
    KaVemoMathMeasurement* spare = station.AddMeasurement(true, 0, 0, 0, 1, 1, 0, 0, 9);
    spare->SetResiduals(0.5, 0.5, 0.5);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    station.ComputeResiduals(Device());
    EXPECT_EQ(spare->GetDX(), 0.5);
    EXPECT_NE(station.GetMeasurements().First()->GetDX(), 0);
}

TEST(KaVemoMathFreeStation, FindsAndRemovesOnlyItsOwnMeasurements)
{
    KaVemoMathFreeStation station;
    AddExample(station);
    KaVemoMathMeasurement* second = station.FindMeasurement(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(station.FindMeasurement(7), nullptr);

    // Lives on the stack and is not in the list. RemoveMeasurement hands out ownership, so
    // returning a pointer to it would end in deleting a local object; it must return null and
    // leave the list alone.
    KaVemoMathMeasurement stranger;
    EXPECT_EQ(station.RemoveMeasurement(&stranger), nullptr);
    EXPECT_EQ(station.GetMeasurements().Count(), 3);
    const std::unique_ptr<KaVemoMathMeasurement> removed = station.RemoveMeasurement(second);
    // The caller now owns the very object that was in the list, so second stays valid as long as
    // removed lives.
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(station.FindMeasurement(2), nullptr);
    EXPECT_EQ(station.GetMeasurements().Count(), 2);
}

// Seeded random set-ups: the closed-form fit agrees with Umeyama's similarity estimate on the horizontal
// local points, and returns the true station in 3D.
TEST(KaVemoMathFreeStation, AgreesWithUmeyamaOnRandomSetUps)
{
    // The fixed seed makes a failing setUp number repeatable with the same standard library; the
    // distributions may give other values in another one. A draw added in between shifts the
    // set-ups that follow.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    // At least 5 m in plan keeps the sightings clear of the limit for short ones.
    std::uniform_real_distribution<double> spread(5, 80);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    std::uniform_real_distribution<double> noise(-0.003, 0.003);
    std::uniform_int_distribution<int> count(2, 7);
    for (int setUp = 0; setUp < 50; ++setUp) {
        const double x0 = coordinate(random), y0 = coordinate(random), z0 = coordinate(random) / 10;
        const double phi = angle(random);
        const double ih = 1.5;
        const double r = 0.2;
        const int n = count(random);
        KaVemoMathFreeStation station;
        station.SetInstrumentHeight(ih);
        Eigen::Matrix2Xd local(2, n);
        Eigen::Matrix2Xd control(2, n);
        for (int i = 0; i < n; ++i) {
            const double heading = angle(random);
            const double dist = spread(random);
            // The noise moves the control point itself, and the sighting below is computed to the
            // moved point. The observations therefore stay consistent, which is why z0 is met to
            // 1e-9.
            const double x = x0 + dist * std::cos(heading) + noise(random);
            const double y = y0 + dist * std::sin(heading) + noise(random);
            const double z = z0 + noise(random) * 1000;
            const Observation o = Observe(x0, y0, z0, ih, phi, x, y, z, r);
            station.AddMeasurement(true, x, y, z, o.hz, o.v, o.d, r, static_cast<unsigned int>(i + 1));
            // The slope distance reduced to the horizontal, then turned into plan coordinates in
            // the instrument's own system, which is the input that the similarity estimate needs.
            const double hd = o.d * std::sin(o.v);
            local.col(i) << hd * std::cos(o.hz), hd * std::sin(o.hz);
            control.col(i) << x, y;
        }
        ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed) << setUp;
        const Eigen::Matrix3d t = Eigen::umeyama(local, control, true);
        // The upper left 2x2 block of t is scale times rotation, so its first column is (s·cos,
        // s·sin): the length gives the scale and the direction the angle. The last column holds
        // the shift, which is the station.
        const double scale = std::hypot(t(0, 0), t(1, 0));
        const double rotation = std::atan2(t(1, 0), t(0, 0));
        EXPECT_NEAR(station.GetStation().GetX(), t(0, 2), 1e-9) << setUp;
        EXPECT_NEAR(station.GetStation().GetY(), t(1, 2), 1e-9) << setUp;
        EXPECT_NEAR(station.GetOrientation().GetScale(), scale, 1e-9) << setUp;
        // atan2 yields -π..π while the station reports up to 2π, so the angles are compared modulo
        // a full turn.
        EXPECT_NEAR(std::remainder(station.GetOrientation().GetAngle() - rotation, 2 * kPi), 0, 1e-9) << setUp;
        EXPECT_NEAR(station.GetStation().GetZ(), z0, 1e-9) << setUp;
        EXPECT_NEAR(station.GetStation().GetX(), x0, 0.01) << setUp;
        EXPECT_NEAR(std::remainder(station.GetOrientation().GetAngle() - phi, 2 * kPi), 0, 0.01) << setUp;
    }
}

} // namespace
