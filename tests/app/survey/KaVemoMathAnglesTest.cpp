/*
 * Checks how angles in radians are reduced to one turn, taken from coordinate differences and
 * turned into instrument readings in gon. Both reductions keep a full turn as it is instead of
 * folding it to 0, and NaN passes through them.
 */
#include "app/survey/KaVemoMathAngles.h"

#include "tests/app/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using survey_test::kGon;
using survey_test::kPi;

TEST(KaVemoMathAngles, NormalizeAngleKeepsOneTurnWithTwoPiItself)
{
    struct Case {
        double in;
        double out;
    } cases[] = {
        {2 * kPi, 2 * kPi}, {-0.1, 2 * kPi - 0.1}, {0, 0}, {1.0, 1.0}, {2 * kPi + 0.5, 0.5}, {-4 * kPi - 1, 2 * kPi - 1},
        {7 * kPi, kPi},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-12) << c.in;
    // Compared exactly, because the upper end of the range must come back unchanged and not merely
    // close to it.
    EXPECT_EQ(NormalizeAngle(2 * kPi), 2 * kPi);
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(NormalizeAngle(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(KaVemoMathAngles, AzimuthCountsFromTheYAxisTowardsTheXAxis)
{
    EXPECT_NEAR(Azimuth(1, 0), 0, 1e-15);        // north
    EXPECT_NEAR(Azimuth(0, 1), kPi / 2, 1e-15);  // east
    EXPECT_NEAR(Azimuth(-1, 0), kPi, 1e-15);     // south
    // West is negative, so the azimuth is not reduced to 0..2π.
    EXPECT_NEAR(Azimuth(0, -1), -kPi / 2, 1e-15); // west
}

TEST(KaVemoMathAngles, ReadingsAreFullyReducedIntoOneTurnOfGon)
{
    struct Case {
        const char* what;
        double hz;
        double gon;
    } cases[] = {
        {"direction 0", 0, 100},
        {"a quarter turn stays 400", kPi / 2, 400},
        {"half a turn", kPi, 300},
        {"reading 0 as the driver delivers it", 5 * kPi / 2, 0},
        {"reading 123.456 gon", 5 * kPi / 2 - 123.456 * kGon, 123.456},
        // Orientation 399 gon and a target at -199 gon from the X axis: 1098 gon before the reduction.
        {"more than a turn below", -598 * kGon, 298},
        {"many turns above", 5 * kPi / 2 + 20 * kPi - 10 * kGon, 10},
    };
    // The reading is 500 gon minus Hz, less whole turns: Hz 0 gives 500 and then 100, while π/2
    // gives 400 and stays there.
    for (const Case& c : cases)
        EXPECT_NEAR(HzToReadingGon(c.hz), c.gon, 1e-9) << c.what;
    EXPECT_EQ(HzToReadingGon(kPi / 2), 400.0);
    EXPECT_TRUE(std::isnan(HzToReadingGon(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
