/*
 * Tests the angle that turns the line from a first sighted point to a second one onto the positive
 * X axis. Sightings are made from known coordinates, so the result can be checked by rotating the
 * known difference. The remaining tests cover points on one line of sight and points that
 * coincide.
 */
#include "app/survey/KaVemoMathFreeXAxis.h"

#include "app/survey/KaVemoMathAngles.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "tests/app/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace survey_test;

struct Sight {
    double hz;
    double v;
    double d;
};

// The readings of an instrument at the origin with orientation 0 and beam offset e towards (x, y, z).
Sight SightTo(double x, double y, double z, double e)
{
    const CVemoStandpunkt origin(L"", 0, 0, 0, 0);
    double hz = 0, v = 0, hd = 0;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(CalcPolarValues(hz, v, hd, KaPoint3d(x, y, z), 0, origin, 0, e), 0);
    // The beam passes the centre at distance e, so its length is the leg of a right-angled
    // triangle: hd 5, z 0 and e 3 give 4.
    return {hz, kPi - v, std::sqrt(hd * hd + z * z - e * e)};
}

TEST(KaVemoMathFreeXAxis, TheSecondPointLiesOnThePositiveXAxisOnEitherSide)
{
    struct Case {
        double x1, y1, x2, y2;
    } cases[] = {
        {0, 1, 1, 1}, {1, 1, 0, 1}, {10, 5, 12, -3}, {12, -3, 10, 5}, {-20, 4, -3, -9}, {5, 0, -5, 0},
    };
    for (double e : {0.0, 0.05}) {
        for (double z : {0.0, 3.0}) {
            for (const Case& c : cases) {
                const Sight first = SightTo(c.x1, c.y1, z, e);
                // The opposite height makes one sight rise and the other fall; only the plan may
                // count.
                const Sight second = SightTo(c.x2, c.y2, -z, e);
                KaVemoMathFreeXAxis axis(e);
                ASSERT_EQ(axis.Compute(first.hz, second.hz, first.v, second.v, first.d, second.d),
                          KaVemoMathFreeXAxis::kComputed);
                const double angle = axis.GetAngle();
                EXPECT_GE(angle, 0);
                EXPECT_LE(angle, 2 * kPi);
                const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
                // Rotates the difference by the angle. From (1, 1) to (0, 1) it is (-1, 0), the
                // angle is π, and along becomes 1.
                const double along = dx * std::cos(angle) - dy * std::sin(angle);
                const double across = dx * std::sin(angle) + dy * std::cos(angle);
                EXPECT_NEAR(along, std::hypot(dx, dy), 1e-9) << c.x1 << " " << c.y1 << " e " << e;
                EXPECT_NEAR(across, 0, 1e-9) << c.x1 << " " << c.y1 << " e " << e;
            }
        }
    }
}

TEST(KaVemoMathFreeXAxis, PointsOnOneSightGiveThatDirectionWithoutNaN)
{
    // Equal directions make a flat triangle, where rounding could push the argument of an arc
    // cosine past 1 and give NaN.
    for (double d2 : {10.1, 17.3, 29.9, 30.0000001}) {
        KaVemoMathFreeXAxis axis(0);
        ASSERT_EQ(axis.Compute(2.0, 2.0, kPi / 2, kPi / 2, 10, d2), KaVemoMathFreeXAxis::kComputed) << d2;
        EXPECT_NEAR(axis.GetAngle(), 2 * kPi - 2.0, 1e-9) << d2;
    }
}

TEST(KaVemoMathFreeXAxis, CoincidingPointsFailAndKeepTheAngle)
{
    KaVemoMathFreeXAxis axis(0);
    ASSERT_EQ(axis.Compute(1.0, 2.0, kPi / 2, kPi / 2, 10, 10), KaVemoMathFreeXAxis::kComputed);
    const double angle = axis.GetAngle();
    EXPECT_EQ(axis.Compute(2.0, 2.0, kPi / 2, kPi / 2, 10, 10), KaVemoMathFreeXAxis::kPointsCoincide);
    // Directions a full turn apart are the same point, and a NaN reading gets the same status. The
    // angle from the first call must survive all three.
    EXPECT_EQ(axis.Compute(2.0, 2.0 + 2 * kPi, kPi / 2, kPi / 2, 10, 10), KaVemoMathFreeXAxis::kPointsCoincide);
    EXPECT_EQ(axis.Compute(std::nan(""), 2.0, kPi / 2, kPi / 2, 10, 10), KaVemoMathFreeXAxis::kPointsCoincide);
    EXPECT_EQ(axis.GetAngle(), angle);
}

} // namespace
