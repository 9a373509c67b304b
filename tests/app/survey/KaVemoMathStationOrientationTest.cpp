/*
 * Checks how a station's orientation is averaged from sights to known points. Each used
 * measurement gives one value, the direction from the station to the point minus the reading, and
 * Compute averages these across the full turn, stores each difference from the mean with its
 * measurement and keeps the earlier result when it cannot form a new one. The tests build sights
 * backwards from a chosen orientation value, so the expected mean and residuals follow by hand. A
 * last test compares the written report line by line.
 */
#include "app/survey/KaVemoMathStationOrientation.h"

#include "app/survey/KaVemoMathAngles.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/FixedLocalTime.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace survey_test;

constexpr double kRadToGon = 1 / kGon;

// A control point at direction theta from a station at (x0, y0), read so that its orientation value is t.
void AddSight(KaVemoMathStationOrientation& orientation, double theta, double t, unsigned int id, bool used = true)
{
    // The points lie 50 m away, well clear of the shortest accepted sight. The two extra turns on
    // the reading change nothing in the value, as whole turns must drop out.
    const CVemoStandpunkt& s = orientation.GetStation();
    orientation.AddMeasurement(used, s.GetX() + 50 * std::cos(theta), s.GetY() + 50 * std::sin(theta),
                               theta - t + 4 * kPi, id);
}

TEST(KaVemoMathStationOrientation, MeanResidualsAndDeviationOfTheMean)
{
    KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"S", 500, 300, 10, 1.5));
    AddSight(orientation, 0.4, 0.1, 1);
    AddSight(orientation, 2.5, 0.2, 2);
    AddSight(orientation, -1.0, 0.3, 3);
    AddSight(orientation, 1.0, 2.5, 4, false);
    // Marks the unused measurement, so that a computation which also wrote its residual would be
    // noticed.
    orientation.FindMeasurement(4)->SetResiduals(9, 9, 9);
    orientation.Compute();

    const KaVemoOrientation& result = orientation.GetOrientation();
    ASSERT_TRUE(result.IsValid());
    EXPECT_NEAR(result.GetAngle(), 0.2, 1e-12);
    EXPECT_EQ(result.GetScale(), 1.0);
    // Deviation of the mean and not of one value: the squares 0.01 + 0 + 0.01 are divided by n(n -
    // 1) = 6.
    EXPECT_NEAR(result.GetStdDev(), std::sqrt(0.02 / 6), 1e-12);
    // Value minus mean in gon: (0.1 - 0.2) rad is -6.366 gon. The order is that in which the
    // sights were added.
    const double residuals[] = {-6.366198, 0, 6.366198};
    const KaVemoMathMeasurement* m = orientation.GetMeasurements().First();
    for (double gon : residuals) {
        EXPECT_NEAR(m->GetDX(), gon, 1e-6) << m->GetId();
        EXPECT_EQ(m->GetDY(), 0);
        m = m->NextConst();
    }
    EXPECT_EQ(orientation.FindMeasurement(4)->GetDX(), 9) << "a measurement not used keeps its residual";
}

// A control point at (or within the shortest sighting of) the station gives no direction: the computation
// refuses it, names it and keeps the previous orientation; one just beyond it counts.
TEST(KaVemoMathStationOrientation, RefusesAControlPointAtTheStation)
{
    // The limit lies between 0.99 m and 1.01 m and applies to the distance, not to each coordinate
    // difference.
    const struct {
        const char* what;
        double dx, dy; // of the doubtful control point from the station
        bool refused;
    } cases[] = {
        {"on the station", 0, 0, true},
        {"0.3 m away", 0.3, -0.1, true},
        {"0.99 m away", 0, 0.99, true},
        {"no number", std::nan(""), 0, true},
        {"1.01 m away", -1.01, 0, false},
        {"at grid coordinates, 5 mm away", 0.005, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case name decides the station's coordinates. At 3.5e6 doubles are about 5e-10 apart,
        // so the 5 mm are still resolved and it is the distance that must refuse the point.
        const bool grid = std::string(c.what).find("grid") != std::string::npos;
        KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"S", grid ? 3.5e6 + 10 : 10, grid ? 5.3e6 + 10 : 10, 0, 1.5));
        AddSight(orientation, 0.5, 0.6, 1);
        // A first result from one good sight, so that there is something to keep when the next
        // computation is refused.
        ASSERT_TRUE(orientation.Compute());
        const double before = orientation.GetOrientation().GetAngle();
        const CVemoStandpunkt& s = orientation.GetStation();
        // The reading as if the point were 50 m off at 0.3 rad: 36.8 gon off the others when taken.
        orientation.AddMeasurement(true, s.GetX() + c.dx, s.GetY() + c.dy, 0.3 - 0.6 + 4 * kPi + 0.578, 7);
        AddSight(orientation, 2.0, 0.6, 2);
        // One unusable used point refuses the whole computation, although sights 1 and 2 alone
        // would give a result.
        EXPECT_EQ(orientation.Compute(), !c.refused);
        EXPECT_EQ(orientation.GetRefusedId(), c.refused ? 7u : 0u);
        if (c.refused) {
            // Compared exactly, because the old result has to stay and not be computed again from
            // the remaining sights.
            EXPECT_EQ(orientation.GetOrientation().GetAngle(), before);
        }
        // Taking the point out of use is enough to go on; it may stay in the list, and the refused
        // id goes back to 0.
        orientation.FindMeasurement(7)->SetUsed(false);
        EXPECT_TRUE(orientation.Compute());
        EXPECT_EQ(orientation.GetRefusedId(), 0u);
        EXPECT_NEAR(orientation.GetOrientation().GetAngle(), 0.6, 1e-9);
    }
}

TEST(KaVemoMathStationOrientation, ValuesOnBothSidesOfAFullTurnAverageAcrossIt)
{
    KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"S", 0, 0, 0, 1.5));
    AddSight(orientation, 0.7, 0.01, 1);
    AddSight(orientation, 3.9, 6.27, 2);
    orientation.Compute();
    // A plain mean of 0.01 and 6.27 would be 3.14, the opposite direction. Taken across the turn,
    // 6.27 counts as -0.0132, the mean is -0.0016 and the result is given as 6.2816.
    EXPECT_NEAR(orientation.GetOrientation().GetAngle(), 6.281592654, 1e-9);
    // The residuals are differences across the turn as well: 0.01 + 0.00159 = 0.01159 rad = 0.738
    // gon, not nearly 400 gon.
    EXPECT_NEAR(orientation.GetMeasurements().First()->GetDX(), 0.738011, 1e-6);
    EXPECT_NEAR(orientation.GetMeasurements().Last()->GetDX(), -0.738011, 1e-6);
    EXPECT_NEAR(orientation.GetOrientation().GetStdDev(), 0.0115927, 1e-7);
}

TEST(KaVemoMathStationOrientation, OneUsedMeasurementGivesItsValueAndNoneChangesNothing)
{
    KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"S", 0, 0, 0, 1.5));
    AddSight(orientation, 1.2, 0.5, 1, false);
    orientation.Compute();
    EXPECT_FALSE(orientation.GetOrientation().IsValid());

    AddSight(orientation, 2.2, 0.25, 2);
    orientation.Compute();
    EXPECT_TRUE(orientation.GetOrientation().IsValid());
    EXPECT_NEAR(orientation.GetOrientation().GetAngle(), 0.25, 1e-12);
    // With one value n - 1 is 0, so the deviation is reported as 0 instead of a division by zero.
    EXPECT_EQ(orientation.GetOrientation().GetStdDev(), 0);

    orientation.FindMeasurement(2)->SetUsed(false);
    orientation.Compute();
    EXPECT_NEAR(orientation.GetOrientation().GetAngle(), 0.25, 1e-12) << "the last result stays";
}

TEST(KaVemoMathStationOrientation, ResidualsGoBackByPositionAlsoForRepeatedIds)
{
    KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"S", 0, 0, 0, 1.5));
    AddSight(orientation, 0.3, 0.1, 7);
    AddSight(orientation, 1.3, 0.3, 7);
    orientation.Compute();
    // Both measurements carry id 7. Residuals written back by id would both land on the first one;
    // by position each gets its own.
    EXPECT_NEAR(orientation.GetMeasurements().First()->GetDX(), -0.1 * kRadToGon, 1e-9);
    EXPECT_NEAR(orientation.GetMeasurements().Last()->GetDX(), 0.1 * kRadToGon, 1e-9);
    EXPECT_EQ(orientation.FindMeasurement(7), orientation.GetMeasurements().First());

    // Removal hands the measurement over to the caller, which keeps the pointer usable for the
    // second attempt below.
    const std::unique_ptr<KaVemoMathMeasurement> removed =
        orientation.RemoveMeasurement(orientation.GetMeasurements().First());
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(orientation.FindMeasurement(7), orientation.GetMeasurements().First());
    // The measurement is no longer in the list, so the pointer is compared without a match and
    // nothing is removed.
    EXPECT_EQ(orientation.RemoveMeasurement(removed.get()), nullptr);
}

TEST(KaVemoMathStationOrientation, ReportWithTheStationNameInUtf8)
{
    const ScopedTempFolder folder;
    // The report begins with the local time, which has to stand still for the comparison.
    const FixedLocalTime clock(1993, 6, 30, 21, 49, 8);
    KaVemoMathStationOrientation orientation(CVemoStandpunkt(L"Stp Größe", 1000, 2000, 100.5, 1.55));
    orientation.AddMeasurement(true, 1100, 2000, 2 * kPi - 0.1, 1);
    // The values are 0.1 and 0.3 rad once whole turns are dropped; their mean of 0.2 rad is the
    // 12.7324 gon of the report.
    orientation.AddMeasurement(true, 1000, 2100, kPi / 2 - 0.3 + 2 * kPi, 2)->SetReflectorHeight(1.2);
    orientation.AddMeasurement(false, 900, 2000, 1, 3);
    orientation.Compute();
    ASSERT_TRUE(orientation.WriteReport(folder.WidePath("project.log")));

    // The H column shows the instrument's reading, 500 gon less Hz: for point 1 it is 500 -
    // 393.6338 = 106.3662. The last column is the residual in gon times 1000. Point 3 is not used
    // and has no line. The name's literal is split before the final e, which would otherwise be
    // read as part of the hexadecimal escape.
    const std::vector<std::string> expected = {
        std::string(132, '/'),
        "//  Wed Jun 30 21:49:08 1993",
        "//  Standpunktorientierung",
        "//  Stp Gr\xC3\xB6\xC3\x9F" "e",
        "",
        "Standpunkt / Position:    1000.000    2000.000     100.500 h: 1.550",
        "",
        "Orientierung / Orientation:",
        " Phi:    12.7324 gon",
        "",
        "      Id       x [m]       y [m]     H [gon]  H Refl [m]     dx [mm]",
        "       1    1100.000    2000.000    106.3662       0.000     -6366.2",
        "       2    1000.000    2100.000     19.0986       1.200      6366.2",
        "",
    };
    EXPECT_EQ(Lines(ReadFile(folder.Path("project.log"))), expected);
}

} // namespace
