/*
 * Checks a convex hull function and a rectangle laid along the longest distance between two hull
 * points. Random point sets go through the hull and are compared with Boost.Geometry as sets of
 * corners, while order and start corner are checked separately; hand-made sets pin the exact
 * output sequence. The rectangle is then tested against a brute-force search over all pairs and by
 * projecting the points onto its sides. Fixed seeds make failures repeatable.
 */
#include "core/geometry/KaConvexHull.h"
#include "core/geometry/KaSmallestAlignedRectangle2d.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BoostHullPoint = bg::model::d2::point_xy<double>;
using HullPoints = std::vector<KaPoint2d>;
using VertexSet = std::set<std::pair<double, double>>;

// Drops order and repeats and compares coordinates exactly. That works without a tolerance because
// hull corners are input points passed on, not computed values.
VertexSet Vertices(const HullPoints& points)
{
    VertexSet set;
    for (const KaPoint2d& p : points)
        set.emplace(p.x, p.y);
    return set;
}

// The corners of Boost.Geometry's hull; its ring repeats points for degenerate sets.
VertexSet BoostHull(const HullPoints& points)
{
    bg::model::multi_point<BoostHullPoint> input;
    for (const KaPoint2d& p : points)
        input.emplace_back(p.x, p.y);
    bg::model::polygon<BoostHullPoint> hull;
    bg::convex_hull(input, hull);
    VertexSet set;
    // The polygon type is closed by default, so its ring ends with the first corner again; the set
    // absorbs it.
    for (const BoostHullPoint& p : hull.outer())
        set.emplace(p.x(), p.y());
    return set;
}

// The stream prints six significant digits and leaves a blank after each point, so expected texts
// need that trailing blank too.
std::string Text(const HullPoints& points)
{
    std::ostringstream os;
    for (const KaPoint2d& p : points)
        os << "(" << p.x << ", " << p.y << ") ";
    return os.str();
}

// Clockwise, each corner once, every corner a real turn, starting at the lowest (rightmost) point.
void ExpectClockwiseFromLowest(const HullPoints& hull, const HullPoints& input)
{
    const VertexSet corners = Vertices(hull);
    EXPECT_EQ(corners.size(), hull.size()) << "a corner listed twice: " << Text(hull);
    if (hull.empty())
        return;
    for (const KaPoint2d& p : input) {
        // On equal y the larger x wins: the square from (1, 1) to (3, 3) starts at (3, 1).
        const bool lower = p.y < hull[0].y || (p.y == hull[0].y && p.x > hull[0].x);
        EXPECT_FALSE(lower) << "start " << Text({hull[0]}) << " is not the lowest point of " << Text(input);
    }
    // With two corners c would be a again and the cross product 0, which the strict test below
    // would reject.
    if (hull.size() < 3)
        return;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const KaPoint2d& a = hull[i];
        const KaPoint2d& b = hull[(i + 1) % hull.size()];
        const KaPoint2d& c = hull[(i + 2) % hull.size()];
        // A negative product is a clockwise turn: (3, 1), (1, 1), (1, 3) gives (-2) * 2 - 0 * 0 =
        // -4. Zero would mean a needless corner in the middle of an edge.
        EXPECT_LT((b - a).crossProduct(c - b), 0) << "no clockwise turn at " << i << " of " << Text(hull);
    }
}

// Each call advances the shared engine, so a given set can only be reproduced by generating the
// ones before it as well.
HullPoints RandomSet(std::mt19937& engine, int kind)
{
    std::uniform_int_distribution<int> count(1, 120);
    std::uniform_real_distribution<double> real(-50, 150);
    std::uniform_int_distribution<int> grid(0, 8);
    HullPoints points(static_cast<std::size_t>(count(engine)));
    switch (kind) {
    case 0: // general position
        for (KaPoint2d& p : points)
            p.set(real(engine), real(engine));
        break;
    case 1: // a small grid: many collinear and repeated points
        for (KaPoint2d& p : points)
            p.set(grid(engine) * 0.5, grid(engine) * 0.25);
        break;
    case 2: { // on one line, with repeats
        // Both steps may be 0, in which case the whole set collapses to the point (3, -2).
        const double dx = grid(engine) - 4, dy = grid(engine) - 4;
        for (KaPoint2d& p : points) {
            const int t = grid(engine);
            p.set(3 + t * dx, -2 + t * dy);
        }
        break;
    }
    default: // on the sides of an axis-parallel rectangle and a few inside, each given several times
        for (KaPoint2d& p : points) {
            // Values 0 to 8 modulo 5 give each side two chances in nine and the interior one.
            // Interior points have x from 1 to 5 and y from 2 to below 5, well inside the square
            // of side 8.
            const int side = grid(engine) % 5;
            const double t = grid(engine);
            p = side == 0 ? KaPoint2d(t, 0) : side == 1 ? KaPoint2d(8, t) : side == 2 ? KaPoint2d(t, 8)
                : side == 3 ? KaPoint2d(0, t) : KaPoint2d(1 + t / 2, 2 + t / 3);
        }
        points.insert(points.end(), points.begin(), points.end());
        std::shuffle(points.begin(), points.end(), engine);
    }
    return points;
}

TEST(ChansConvexHullAlgorithm, AgreesWithBoostGeometry)
{
    std::mt19937 engine(20240518);
    for (int i = 0; i < 400; ++i) {
        const HullPoints points = RandomSet(engine, i % 4);
        const HullPoints hull = ChansConvexHullAlgorithm(points);
        // Corners are compared without order here, since the two hulls need not start at the same
        // point; the call below checks direction and start. The assertion ends the test at the
        // first differing set.
        ASSERT_EQ(Vertices(hull), BoostHull(points)) << "set " << i << ": " << Text(points);
        ExpectClockwiseFromLowest(hull, points);
    }
}

TEST(ChansConvexHullAlgorithm, KnownHulls)
{
    const struct {
        const char* what;
        HullPoints points;
        HullPoints hull;
    } cases[] = {
        {"empty", {}, {}},
        {"one point", {{2, 3}}, {{2, 3}}},
        {"one point twice", {{2, 3}, {2, 3}}, {{2, 3}}},
        {"two points", {{5, 5}, {1, 1}}, {{1, 1}, {5, 5}}},
        {"points on a line", {{2, 2}, {0, 0}, {3, 3}, {1, 1}}, {{0, 0}, {3, 3}}},
        {"square with its centre", {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {2, 2}}, {{3, 1}, {1, 1}, {1, 3}, {3, 3}}},
        {"triangle", {{0.1, 0.2}, {0.4, 0.2}, {0.4, 0.3}}, {{0.4, 0.2}, {0.1, 0.2}, {0.4, 0.3}}},
        {"triangle times 1000", {{100, 200}, {400, 200}, {400, 300}}, {{400, 200}, {100, 200}, {400, 300}}},
        {"a vertex that a march missed", {{4, 17}, {14, 6}, {11, 5}}, {{11, 5}, {4, 17}, {14, 6}}},
        {"collinear points on the edges",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}},
         {{2, 0}, {0, 0}, {0, 2}, {2, 2}}},
        {"points not finite are left out",
         {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {4, 0}, {0, std::numeric_limits<double>::infinity()},
          {0, 4}},
         {{4, 0}, {0, 0}, {0, 4}}},
        {"points 1e-6 apart stay apart", {{0, 0}, {1e-6, 0}, {0, 1e-6}}, {{1e-6, 0}, {0, 0}, {0, 1e-6}}},
    };
    for (const auto& c : cases) {
        const HullPoints hull = ChansConvexHullAlgorithm(c.points);
        // Comparing the texts makes the order count as well, so the expected hulls must be listed
        // clockwise from the lowest, rightmost corner.
        EXPECT_EQ(Text(hull), Text(c.hull)) << c.what;
    }
}

TEST(KaSmallestAlignedRectangle2d, EnclosesThePointsAlongTheDiameter)
{
    // The longest distance is 10, from (0, 0) to (10, 0), and the third point rises 1 above it.
    const KaSmallestAlignedRectangle2d flat({{0, 0}, {10, 0}, {5, 1}});
    EXPECT_NEAR(flat.GetLength(), 10, 1e-12);
    EXPECT_NEAR(flat.GetWidth(), 1, 1e-12);
    const KaPoint2d expected[] = {{0, 0}, {10, 0}, {10, 1}, {0, 1}};
    const auto& corners = flat.GetCorners();
    // The same corners in the same cyclic order.
    const auto first = std::find_if(corners.begin(), corners.end(),
                                     [](const KaPoint2d& p) { return p.isEqualTo(KaPoint2d(0, 0), 1e-12); });
    // Must hold before the offset is used: an end iterator would give offset 4, which wraps to 0
    // and compares the wrong corners.
    ASSERT_NE(first, corners.end());
    for (std::size_t i = 0; i < 4; ++i) {
        const KaPoint2d& corner = corners[(static_cast<std::size_t>(first - corners.begin()) + i) % 4];
        EXPECT_TRUE(corner.isEqualTo(expected[i], 1e-12)) << i << ": " << Text({corner});
    }
    const auto [i, j] = flat.GetDiameter();
    // The diameter is a pair of indices into the hull, not into the input points. A set is
    // compared because either end may come first.
    EXPECT_EQ(Vertices({flat.GetHull()[i], flat.GetHull()[j]}), Vertices({{0, 0}, {10, 0}}));

    // Random sets: every point lies in the rectangle, every side touches a point, the long side follows the
    // diameter, which is the largest distance of any two points.
    std::mt19937 engine(99);
    std::uniform_real_distribution<double> value(-20, 20);
    for (int n = 2; n < 60; ++n) {
        HullPoints points(static_cast<std::size_t>(n));
        const double stretch = value(engine);
        for (KaPoint2d& p : points) {
            const double u = value(engine);
            // The shared u with a slope between -1 and 1 gives a slanted, elongated cloud; the
            // second term scatters it by at most 5.
            p.set(u + 3, u * stretch / 20 + value(engine) / 4);
        }
        const KaSmallestAlignedRectangle2d rectangle(points);
        // The search over all pairs is the independent reference for the hull-based diameter.
        double diameter = 0;
        for (const KaPoint2d& p : points) {
            for (const KaPoint2d& q : points)
                diameter = std::max(diameter, p.distanceTo(q));
        }
        const auto [a, b] = rectangle.GetDiameter();
        const HullPoints& hull = rectangle.GetHull();
        EXPECT_LT(a, b);
        EXPECT_NEAR(hull[a].distanceTo(hull[b]), diameter, 1e-12);
        // Tolerance 0 asks for the identical value, so the stored angle must come from the same
        // two corners in the same order.
        EXPECT_NEAR(rectangle.GetAngle(), KaSmallestAlignedRectangle2d::Angle(hull[a], hull[b]), 0);
        const auto& c = rectangle.GetCorners();
        const KaVector2d along = c[1] - c[0], across = c[3] - c[0];
        // A cross product near 0 accepts the side running in either direction along the diameter.
        EXPECT_NEAR(along.normal().crossProduct(KaVector2d(rectangle.GetAngle())), 0, 1e-12);
        // Length is the longer side and width the shorter, whichever of the two corner vectors
        // that is.
        EXPECT_NEAR(std::max(along.length(), across.length()), rectangle.GetLength(), 1e-9);
        EXPECT_NEAR(std::min(along.length(), across.length()), rectangle.GetWidth(), 1e-9);
        EXPECT_GE(rectangle.GetLength(), diameter - 1e-9);
        // Smallest distance of any point to the start, end, near and far side; the huge start
        // value is replaced by the first point.
        double touch[4] = {1e300, 1e300, 1e300, 1e300};
        for (const KaPoint2d& p : points) {
            // across may be a rounding residue for points on one line.
            const double u = (p - c[0]).dotProduct(along.normal());
            const double v = (p - c[0]).dotProduct(along.perpVector().normal());
            EXPECT_GE(u, -1e-9);
            EXPECT_LE(u, along.length() + 1e-9);
            EXPECT_GE(v, -1e-9);
            EXPECT_LE(v, across.length() + 1e-9);
            touch[0] = std::min(touch[0], std::fabs(u));
            touch[1] = std::min(touch[1], std::fabs(u - along.length()));
            touch[2] = std::min(touch[2], std::fabs(v));
            touch[3] = std::min(touch[3], std::fabs(v - across.length()));
        }
        // Containment alone would also pass for a rectangle that is too large; a point on each
        // side proves it is tight.
        for (double gap : touch)
            EXPECT_LT(gap, 1e-9);
    }
}

TEST(KaSmallestAlignedRectangle2d, DegenerateSetsAndCopies)
{
    // No points give the zero rectangle.
    for (const HullPoints& none : {HullPoints{}, HullPoints{{std::numeric_limits<double>::quiet_NaN(), 0}}}) {
        const KaSmallestAlignedRectangle2d empty(none);
        EXPECT_TRUE(empty.GetHull().empty());
        // The index is 0 although the hull has no element, so callers must check for an empty hull
        // before using it.
        EXPECT_EQ(empty.GetDiameter()[1], 0u);
        EXPECT_EQ(empty.GetAngle(), 0);
        EXPECT_EQ(empty.GetLength(), 0);
        EXPECT_EQ(empty.GetWidth(), 0);
        for (const KaPoint2d& corner : empty.GetCorners())
            EXPECT_EQ(Text({corner}), "(0, 0) ");
    }
    const KaSmallestAlignedRectangle2d single({{3, 4}, {3, 4}});
    EXPECT_EQ(single.GetLength(), 0);
    for (const KaPoint2d& corner : single.GetCorners())
        EXPECT_TRUE(corner.isEqualTo(KaPoint2d(3, 4), 1e-12));

    // The ends are sqrt(6 * 6 + 8 * 8) = 10 apart and the middle point lies on the line between
    // them, hence no width.
    const KaSmallestAlignedRectangle2d line({{0, 0}, {3, 4}, {6, 8}});
    EXPECT_NEAR(line.GetLength(), 10, 1e-12);
    EXPECT_NEAR(line.GetWidth(), 0, 1e-12);

    // With all distances 0 no pair beats the starting one, so the second index stays 0.
    EXPECT_EQ(KaSmallestAlignedRectangle2d::PoligonDiameter({{1, 1}, {1, 1}, {1, 1}})[1], 0u);
    // Pairs 0, 3 and 1, 2 are both sqrt(8) apart; a later pair has to be strictly longer to
    // replace an earlier one.
    EXPECT_EQ(KaSmallestAlignedRectangle2d::PoligonDiameter({{0, 0}, {2, 0}, {0, 2}, {2, 2}}),
              (std::array<std::size_t, 2>{0, 3})) << "the first of equal pairs";
    // The direction from the first point to the second is (-1, 1), which is 135 degrees.
    EXPECT_NEAR(KaSmallestAlignedRectangle2d::Angle({1, 1}, {0, 2}), 3 * std::numbers::pi / 4, 1e-15);

    KaSmallestAlignedRectangle2d source({{0, 0}, {4, 0}, {4, 1}});
    const KaSmallestAlignedRectangle2d copy(source);
    EXPECT_EQ(copy.GetHull().size(), 3u);
    // The copy is taken before the move so that it can serve as the reference; the source is not
    // read afterwards.
    const KaSmallestAlignedRectangle2d moved(std::move(source));
    EXPECT_EQ(moved.GetHull().size(), 3u);
    EXPECT_NEAR(moved.GetLength(), copy.GetLength(), 0);
}

} // namespace
