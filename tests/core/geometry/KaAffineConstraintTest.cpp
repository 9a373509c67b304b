#include "core/geometry/KaAffineConstraintSolver.h"
#include "core/geometry/KaKnownAngleConstraint.h"
#include "core/geometry/KaLenghtRatioConstraint.h"
#include "core/geometry/KaUnknownAngleConstraint.h"
#include "core/geometry/KaVector3d.h"
#include "tests/support/ScopedProcessLocale.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The distortion left after affine rectification: an image direction is (β·dx + α·dy, dy) of the plane's.
constexpr double kAlpha = 0.3;
constexpr double kBeta = 1.7;

KaVector3d ImageDirection(double angle, double length = 1)
{
    const double dx = length * std::cos(angle), dy = length * std::sin(angle);
    return {kBeta * dx + kAlpha * dy, dy, 0};
}

// The homogeneous image line of the plane's direction at angle: l1·dx + l2·dy = 0.
KaVector3d ImageLine(double angle)
{
    const KaVector3d d = ImageDirection(angle);
    return {d.y(), -d.x(), 5};
}

KaKnownAngleConstraint KnownAngle() { return {ImageLine(0.4), ImageLine(1.5), 1.1}; }
KaLenghtRatioConstraint LengthRatio() { return {ImageDirection(0.2, 1.8), ImageDirection(1.3), 1.8}; }
KaUnknownAngleConstraint EqualAngles() { return {ImageLine(0.1), ImageLine(0.8), ImageLine(1.9), ImageLine(2.6)}; }

// Clears the debug folder when the test ends.
struct DebugFolder {
    explicit DebugFolder(const std::string& folder) { KaAffineConstraint::SetDebugFolder(folder); }
    ~DebugFolder() { KaAffineConstraint::SetDebugFolder(""); }
};

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(KaAffineConstraint, CirclesPassThroughTheDistortion)
{
    const struct {
        const char* what;
        KaAffineConstraint constraint;
        bool onAlphaAxis;
    } cases[] = {
        {"known angle", KnownAngle(), false},
        {"length ratio", LengthRatio(), true},
        {"equal angles", EqualAngles(), true},
        {"known angle at 90 degrees", KaKnownAngleConstraint(ImageLine(0.2), ImageLine(0.2 + M_PI / 2), M_PI / 2),
         false},
    };
    for (const auto& c : cases) {
        const KaAffineConstraint& k = c.constraint;
        ASSERT_TRUE(k.IsValid()) << c.what;
        EXPECT_FALSE(k.IsInvalid()) << c.what;
        EXPECT_NEAR(std::hypot(k.GetAlpha() - kAlpha, k.GetBeta() - kBeta), k.GetRadius(), 1e-12) << c.what;
        if (c.onAlphaAxis) {
            EXPECT_EQ(k.GetBeta(), 0) << c.what;
        }
    }
    EXPECT_EQ(KaAffineConstraint::GetK(KaVector3d(2, 3, 1)), -1.5);
    EXPECT_EQ(KaAffineConstraint::GetK(KaVector3d(0, 3, 1)), -DBL_MAX);
}

TEST(KaAffineConstraint, ConstraintsWithoutAFiniteCircleAreInvalid)
{
    const KaVector3d vertical1(0, 1, 0), vertical2(0, 2, 7);
    const struct {
        const char* what;
        KaAffineConstraint constraint;
    } cases[] = {
        {"angle 0", KaKnownAngleConstraint(ImageLine(0.4), ImageLine(1.5), 0)},
        {"two lines with l1 = 0", KaKnownAngleConstraint(vertical1, vertical2, 0.5)},
        {"length ratio with D = 0", KaLenghtRatioConstraint(KaVector3d(1, 1, 0), KaVector3d(2, 1, 0), 1)},
        {"equal angles with L = 0", KaUnknownAngleConstraint(ImageLine(0.1), ImageLine(0.8), ImageLine(0.1),
                                                             ImageLine(0.8))},
        {"default", KaAffineConstraint()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.constraint.IsValid()) << c.what;
        EXPECT_TRUE(c.constraint.IsInvalid()) << c.what;
    }
}

TEST(KaAffineConstraintSolver, FindsTheDistortionWhereTheCirclesMeet)
{
    std::vector<KaAffineConstraint> constraints = {KnownAngle(),
                                                   KaKnownAngleConstraint(ImageLine(0.4), ImageLine(1.5), 0),
                                                   LengthRatio(), EqualAngles()};
    const KaAffineConstraintSolver solver(constraints);
    ASSERT_TRUE(solver.IsValid());
    EXPECT_NEAR(solver.GetA(), 1 / kBeta, 1e-9);
    EXPECT_NEAR(solver.GetB(), -kAlpha / kBeta, 1e-9);
    ASSERT_EQ(constraints.size(), 3u) << "the invalid constraint is erased";
    EXPECT_EQ(constraints[1].GetRadius(), LengthRatio().GetRadius()) << "the order stays";

    // One valid constraint is not enough.
    std::vector<KaAffineConstraint> one = {KnownAngle(), KaAffineConstraint()};
    EXPECT_FALSE(KaAffineConstraintSolver(one).IsValid());
    EXPECT_EQ(one.size(), 1u);

    // Two equal circles on the α axis meet at their points at ±45°; the one above the axis is taken.
    std::vector<KaAffineConstraint> same = {LengthRatio(), LengthRatio()};
    const KaAffineConstraintSolver twice(same);
    ASSERT_TRUE(twice.IsValid());
    const KaAffineConstraint circle = LengthRatio();
    const double beta = circle.GetRadius() * std::sin(M_PI / 4);
    const double alpha = circle.GetAlpha() + circle.GetRadius() * std::cos(M_PI / 4);
    EXPECT_NEAR(twice.GetA(), 1 / beta, 1e-12);
    EXPECT_NEAR(twice.GetB(), -alpha / beta, 1e-12);

    // Circles that do not meet above the α axis leave the solver invalid.
    std::vector<KaAffineConstraint> apart = {KaLenghtRatioConstraint(KaVector3d(1, 1, 0), KaVector3d(1, 2, 0), 0.1),
                                             KaLenghtRatioConstraint(KaVector3d(9, 1, 0), KaVector3d(1, 2, 0), 0.1)};
    ASSERT_TRUE(apart[0].IsValid() && apart[1].IsValid());
    ASSERT_LT(apart[0].GetRadius() + apart[1].GetRadius(), std::fabs(apart[0].GetAlpha() - apart[1].GetAlpha()));
    EXPECT_FALSE(KaAffineConstraintSolver(apart).IsValid());
}

TEST(KaAffineConstraint, DebugFilesOnlyInAConfiguredFolder)
{
    const ScopedTempFolder folder;
    const ScopedProcessLocale german("de_DE.UTF-8");
    const std::filesystem::path cwd = std::filesystem::current_path();
    const KaAffineConstraint k = KnownAngle();
    {
        const DebugFolder debug(folder.Path());
        std::vector<KaAffineConstraint> constraints = {KnownAngle(), LengthRatio()};
        KaAffineConstraintSolver solver(constraints);
        EXPECT_TRUE(solver.IsValid());

        const std::vector<std::string> circles = Lines(folder.Path("AffinConstraint.txt"));
        ASSERT_EQ(circles.size(), 2u);
        std::istringstream first(circles[0]);
        first.imbue(std::locale::classic());
        double alpha = 0, beta = 0, radius = 0;
        first >> alpha >> beta >> radius;
        EXPECT_NEAR(alpha, k.GetAlpha(), 1e-8) << circles[0];
        EXPECT_NEAR(beta, k.GetBeta(), 1e-8) << circles[0];
        EXPECT_NEAR(radius, k.GetRadius(), 1e-8) << circles[0];
        EXPECT_EQ(circles[0].find(','), std::string::npos) << "a decimal point in every locale";
        EXPECT_EQ(circles[0].size() - circles[0].find('.', circles[0].rfind(' ')), 9u) << "8 decimals";

        // The solver's candidates: both points of the one pair, one of them the distortion.
        const std::vector<std::string> points = Lines(folder.Path("AffinConstraintRes.txt"));
        ASSERT_EQ(points.size(), 2u);
        EXPECT_TRUE(points[0] == "0.30000000 1.70000000" || points[1] == "0.30000000 1.70000000")
            << points[0] << " / " << points[1];
    }
    // Without a folder nothing is written, neither there nor in the working directory.
    const KaKnownAngleConstraint quiet = KnownAngle();
    std::vector<KaAffineConstraint> again = {KnownAngle(), LengthRatio()};
    KaAffineConstraintSolver solver(again);
    EXPECT_EQ(Lines(folder.Path("AffinConstraint.txt")).size(), 2u);
    EXPECT_EQ(Lines(folder.Path("AffinConstraintRes.txt")).size(), 2u);
    for (const char* name : {"AffinConstraint.txt", "AffinConstraintRes.txt", "c:\\AffinConstraint.txt"})
        EXPECT_FALSE(std::filesystem::exists(cwd / name)) << name;
}

} // namespace
