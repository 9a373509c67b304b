/*
 * Fits a plane of least distances to the points of a list that pass an optional filter, and checks
 * the plane, its status, its statistics and the residuals handed back. A fit works on points of
 * its own, which it projects onto the plane, and writes residuals to the caller's points on
 * request. The expected planes come from an independent singular value decomposition of the
 * centred points. Further tests cover what a failed fit leaves behind, planes made without a fit,
 * copying, and the log section. The order of calls matters where a plane, status or filter of an
 * earlier call has to survive a later one.
 */
#include "core/geometry/KaCalcPlane.h"
#include "core/logging/KaLogfile.h"
#include "core/objects/KaFilter.h"

#include "tests/core/geometry/EigenOracle.h"
#include "tests/core/objects/EventLog.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>

namespace {

using Hyperplane = Eigen::Hyperplane<double, 3>;

struct Xyz {
    double x, y, z;
};

// PlanePoints numbered from 1 in the given order.
KaPointList PlanePoints(std::initializer_list<Xyz> coordinates)
{
    KaPointList list;
    unsigned int id = 1;
    for (const Xyz& p : coordinates)
        list.Add(new KaPoint(id++, p.x, p.y, p.z));
    return list;
}

// The normal comes first and the offset last, for the equation normal · point + offset = 0. Points
// at z = 2 with the normal (0, 0, 1) thus have the offset −2.
Eigen::Vector4d Coefficients(const KaPlane& plane) { return {plane.A(), plane.B(), plane.C(), plane.D()}; }

// PlanePoints of odd number pass.
unsigned int OddNumber(const KaObject* object) { return object->GetId() % 2; }

TEST(KaCalcPlane, ThreePointsMakeThePlaneWithoutResiduals)
{
    KaPointList list = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A stale value on a caller's point, which must not show up among the points of the fitted
    // plane.
    list.First()->r1 = 5;
    KaCalcPlane fit;
    // A new object already reports too few points, so the status means success only after a fit.
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
    // The first flag asks for residuals on the caller's points, the second accepts degenerate
    // point sets.
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::StatusOk);
    // Exact comparison: three points define the plane fully, and these coordinates involve no
    // rounding.
    EXPECT_EQ(Coefficients(fit.GetPlane()), Eigen::Vector4d(0, 0, 1, 0));
    EXPECT_EQ(fit.GetKaPlaneSigma0(), 0.0);
    EXPECT_EQ(fit.GetKaPlaneMediumPointDist(), 0.0);
    ASSERT_EQ(fit.GetPointsInKaPlane().Count(), 3);
    for (const KaPoint* p = fit.GetPointsInKaPlane().First(); p; p = p->NextConst()) {
        EXPECT_EQ(p->r1, 0.0);
        EXPECT_EQ(p->dz, 0.0);
    }
}

TEST(KaCalcPlane, FourPointsOfTheExample)
{
    // The fourth corner is lifted by 0.1, so no plane holds all four and each point keeps a
    // distance of about 0.025.
    KaPointList list = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}});
    KaCalcPlane fit;
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    // The plane of least distances (numpy's SVD of the centred points), normal with a positive z component.
    const Eigen::Vector4d expected(-0.049999221889, -0.049999221889, 0.997496945169, 0.02506179826);
    EXPECT_LT(MaxDiff(Coefficients(fit.GetPlane()), expected), 1e-11);
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), 0.024937578707, 1e-11);
    // Despite the method's name this is no mean but the root of the sum of the squared distances.
    // Sigma0 divides the sum by the number of points first, so with four points it is half as
    // large: 0.0249 against 0.0499.
    EXPECT_NEAR(fit.GetKaPlaneMediumPointDist(), 0.049875157415, 1e-11);

    // Signed distances along the normal: the first and last corner lie above the plane, the other
    // two below it.
    const double distances[] = {0.02506179826, -0.024937423629, -0.024937423629, 0.024813048998};
    int i = 0;
    const KaPoint* projected = fit.GetPointsInKaPlane().First();
    // The caller's points and the projected ones are walked in step, which relies on the fit
    // keeping their order.
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), projected = projected->NextConst(), ++i) {
        // The residual is a vector from the plane to the point: its part along the normal is the
        // signed distance, and its length shows that it has no part within the plane.
        const Eigen::Vector3d residual(p->dx, p->dy, p->dz);
        EXPECT_NEAR(residual.dot(expected.head<3>()), distances[i], 1e-11) << i;
        EXPECT_NEAR(residual.norm(), std::fabs(distances[i]), 1e-11) << i;
        ASSERT_NE(projected, nullptr);
        EXPECT_NEAR(fit.GetPlane().Dist(*projected), 0, 1e-15);
        EXPECT_NEAR(projected->r1, distances[i], 1e-11);
    }
}

// The plane of least distances from points scattered about a known plane, as Eigen's SVD of the centred
// points gives it: independent of the axis the plane faces.
struct Scatter {
    // Need not have length 1; the test normalises it first and takes d as the offset belonging to
    // the unit normal.
    Eigen::Vector3d normal;
    double d;
};

class KaCalcPlaneScatter : public testing::TestWithParam<Scatter> {};

TEST_P(KaCalcPlaneScatter, RecoversTheKnownPlane)
{
    const Scatter& s = GetParam();
    const Eigen::Vector3d n = s.normal.normalized();
    // Separate seeded generators for noise and positions, so both repeat from run to run.
    std::mt19937 engine(41);
    std::normal_distribution<double> noise(0, 0.002);
    RandomGeometry random(43);
    KaPointList list;
    const int count = 60;
    Eigen::MatrixXd centred(count, 3);
    std::vector<Eigen::Vector3d> points;
    for (int i = 0; i < count; ++i) {
        const Eigen::Vector3d v = random.Vector(20);
        // The bracket is the signed distance of v from the plane. Taking it off along n drops v
        // onto the plane, and the noise then moves it along the normal alone.
        const Eigen::Vector3d p = v - (n.dot(v) + s.d) * n + noise(engine) * n;
        points.push_back(p);
        list.Add(new KaPoint(100 + i, p.x(), p.y(), p.z()));
    }
    KaCalcPlane fit;
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::StatusOk);

    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3d& p : points)
        centre += p / count;
    for (int i = 0; i < count; ++i)
        centred.row(i) = (points[i] - centre).transpose();
    // The singular values come in falling order, so the third column is the direction in which the
    // points spread least, which is the normal of the best plane.
    Eigen::Vector3d oracleNormal = Eigen::JacobiSVD<Eigen::MatrixXd>(centred, Eigen::ComputeThinV).matrixV().col(2);
    // The decomposition leaves the sign of the normal open. Turning it so that its largest
    // component is positive follows the fit's own rule; otherwise the coefficients could differ by
    // sign alone.
    int largest = 0;
    oracleNormal.cwiseAbs().maxCoeff(&largest);
    if (oracleNormal(largest) < 0)
        oracleNormal = -oracleNormal;
    // The plane of least distances passes through the mean of the points, which fixes the offset
    // once the normal is known.
    const Hyperplane oracle(oracleNormal, -oracleNormal.dot(centre));
    const Eigen::Vector4d coefficients = Coefficients(fit.GetPlane());
    EXPECT_LT(MaxDiff(coefficients.head<3>(), oracle.normal()), 1e-12);
    EXPECT_NEAR(coefficients(3), oracle.offset(), 1e-11);
    // Close to the plane the points were scattered about.
    EXPECT_LT(std::acos(std::min(1.0, std::fabs(coefficients.head<3>().dot(n)))), 0.001);

    double sum = 0;
    int i = 0;
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), ++i) {
        const double r = oracle.signedDistance(points[i]);
        sum += r * r;
        // The caller's residuals must match the oracle's as vectors, so both their size and their
        // direction are checked.
        EXPECT_LT(MaxDiff(Eigen::Vector3d(p->dx, p->dy, p->dz), r * oracle.normal()), 1e-12);
    }
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), std::sqrt(sum / count), 1e-12);
    EXPECT_NEAR(fit.GetKaPlaneMediumPointDist(), std::sqrt(sum), 1e-12);
    // The noise is 0.002, and with three degrees of freedom used up among 60 points about 0.00195
    // is to be expected. The bounds leave room for chance but would catch a wrong divisor or a
    // missing root.
    EXPECT_GT(fit.GetKaPlaneSigma0(), 0.0015);
    EXPECT_LT(fit.GetKaPlaneSigma0(), 0.0025);
    for (const KaPoint* p = fit.GetPointsInKaPlane().First(); p; p = p->NextConst())
        EXPECT_NEAR(fit.GetPlane().Dist(*p), 0, 1e-12);
}

// The normals lean mainly to z, x and −y, and two lie between x and y, so a fit that solves for
// one fixed axis would fail on some of them.
INSTANTIATE_TEST_SUITE_P(Axes, KaCalcPlaneScatter,
                         testing::Values(Scatter{{0.1, -0.2, 1}, -3}, Scatter{{1, 0.3, -0.2}, 12},
                                         Scatter{{-0.4, -1, 0.5}, 0.5}, Scatter{{1, 1, 0}, 2},
                                         Scatter{{1, -1, 0.01}, -7}));

// A wall (or floor, or roof) of 7 × 4 points over 4 m × 3 m, at a given bearing and slope, at a site near the
// origin or at grid coordinates, exact or with noise, fed in shuffled orders.
struct Wall {
    const char* what;
    double bearingDeg; // of the wall's run in plan
    double slopeDeg;   // of the wall from the horizontal: 90 upright
    Eigen::Vector3d site;
    double noise; // metres, along random directions
};

// Hands back the true normal through its second parameter. The points advance the shared engine,
// so the sequence of calls determines the noise of every wall.
std::vector<Eigen::Vector3d> WallPoints(const Wall& w, Eigen::Vector3d& normal, std::mt19937& engine)
{
    const double pi = std::acos(-1.0);
    const double b = w.bearingDeg * pi / 180, s = w.slopeDeg * pi / 180;
    const Eigen::Vector3d run(std::cos(b), std::sin(b), 0);
    // Perpendicular to the run at any slope: horizontal at 0°, straight up at 90°. The two unit
    // vectors make their cross product the normal.
    const Eigen::Vector3d rise = std::cos(s) * Eigen::Vector3d(-std::sin(b), std::cos(b), 0) + std::sin(s) * Eigen::Vector3d::UnitZ();
    normal = run.cross(rise).normalized();
    std::normal_distribution<double> noise(0, w.noise);
    std::vector<Eigen::Vector3d> points;
    // Seven columns over 4 m and four rows over 3 m, 28 points in all.
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 4; ++j)
            points.push_back(w.site + (4.0 * i / 6) * run + (3.0 * j / 3) * rise
                             + Eigen::Vector3d(noise(engine), noise(engine), noise(engine)));
    }
    return points;
}

TEST(KaCalcPlane, WallsAtAnyBearingSiteAndOrder)
{
    // The grid and UTM sites have coordinates in the millions, where a double resolves about 1e-9
    // m. They show whether the fit reduces coordinates before it multiplies them.
    const Eigen::Vector3d origin(1, 2, 0.5), grid(3.5e6 + 12.3, 5.3e6 + 45.6, 312.4), utm(5e5 + 7.7, 5.3e6 - 3.1, 95);
    const Wall walls[] = {
        {"wall at 0°", 0, 90, origin, 0},        {"wall at 30°", 30, 90, origin, 0},
        {"wall at 45°", 45, 90, origin, 0},      {"wall at 90°", 90, 90, origin, 0},
        {"wall at 135°", 135, 90, origin, 0},    {"floor", 20, 0, origin, 0},
        {"roof at 35°", 200, 35, origin, 0},     {"grid wall at 45°", 45, 90, grid, 0},
        {"grid wall at 135°", 135, 90, grid, 0}, {"grid wall at 30°", 30, 90, grid, 0},
        {"UTM wall at 90°", 90, 90, utm, 0},     {"UTM roof at 50°", 300, 50, utm, 0},
        {"noisy wall at 0°", 0, 90, origin, 0.01},       {"noisy wall at 45°", 45, 90, origin, 0.01},
        {"noisy grid wall at 135°", 135, 90, grid, 0.01}, {"noisy UTM wall at 30°", 30, 90, utm, 0.01},
        {"noisy grid floor", 0, 0, grid, 0.01},
    };
    std::mt19937 engine(66);
    for (const Wall& w : walls) {
        Eigen::Vector3d truth;
        std::vector<Eigen::Vector3d> points = WallPoints(w, truth, engine);
        // The oracle: the least-distance plane of the points, from the SVD of the points less their mean.
        Eigen::Vector3d centre = Eigen::Vector3d::Zero();
        // The mean is built from differences to the first point, which is added again afterwards.
        // Summing the large coordinates themselves would cost digits.
        for (const Eigen::Vector3d& p : points)
            centre += (p - points[0]) / static_cast<double>(points.size());
        centre += points[0];
        Eigen::MatrixXd centred(points.size(), 3);
        for (std::size_t i = 0; i < points.size(); ++i)
            centred.row(static_cast<Eigen::Index>(i)) = (points[i] - centre).transpose();
        const Eigen::Vector3d oracle = Eigen::JacobiSVD<Eigen::MatrixXd>(centred, Eigen::ComputeThinV).matrixV().col(2);
        // Without noise the oracle itself is checked against the true normal before it judges the
        // fit. As 1 − cos is about half the squared angle, a bound of 1e-15 allows some 4.5e-8
        // radians.
        if (w.noise == 0) {
            EXPECT_GT(std::fabs(oracle.dot(truth)), 1 - 1e-15) << w.what;
        }

        Eigen::Vector3d first;
        for (int order = 0; order < 12; ++order) {
            // The first pass takes the points column by column; the eleven that follow are
            // shuffled and must give the same normal, sign included.
            if (order > 0)
                std::shuffle(points.begin(), points.end(), engine);
            KaPointList list;
            for (std::size_t i = 0; i < points.size(); ++i)
                list.Add(new KaPoint(static_cast<unsigned>(i + 1), points[i].x(), points[i].y(), points[i].z()));
            KaCalcPlane fit;
            ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false)) << w.what << " order " << order;
            const KaPlane& plane = fit.GetPlane();
            const Eigen::Vector3d normal(plane.A(), plane.B(), plane.C());
            EXPECT_NEAR(normal.norm(), 1, 1e-15) << w.what;
            // The direction of least spread, to rounding at the site's coordinates.
            EXPECT_GT(std::fabs(normal.dot(oracle)), 1 - 1e-15) << w.what << " order " << order;
            // The plane has to pass through the mean of the points. The tolerance is wider than
            // for the normal because the offset carries the rounding of the large coordinates.
            EXPECT_LT(std::fabs(plane.Dist(centre.x(), centre.y(), centre.z())), 1e-8) << w.what << " order " << order;
            if (order == 0)
                first = normal;
            // The same plane, facing the same way, in every order.
            EXPECT_LT(MaxDiff(normal, first), 1e-12) << w.what << " order " << order;
            // The largest normal component positive; of equal ones, the later one.
            const double largest = normal.cwiseAbs().maxCoeff();
            // Starts at z and steps back until a component is as large as the largest, within
            // 1e-9, so the later axis wins a tie. The wall at 45° has x and y components of equal
            // size and opposite sign, so its normal must be (−0.707, 0.707, 0). The search ends at
            // index 0 at the latest, as one component is the largest.
            int k = 2;
            while (std::fabs(normal(k)) < largest - 1e-9)
                --k;
            EXPECT_GT(normal(k), 0) << w.what << ": largest normal component positive";
            if (w.noise == 0) {
                EXPECT_LT(fit.GetKaPlaneSigma0(), 1e-8) << w.what;
                for (const KaPoint* p = list.First(); p; p = p->NextConst())
                    EXPECT_LT(std::fabs(p->r1), 1e-8) << w.what;
            } else {
                // The noise acts on every axis with the same spread, so its part along the normal
                // has that spread too, whatever the wall's direction.
                EXPECT_GT(fit.GetKaPlaneSigma0(), 0.5 * w.noise) << w.what;
                EXPECT_LT(fit.GetKaPlaneSigma0(), 1.5 * w.noise) << w.what;
            }
        }
    }
}

TEST(KaCalcPlane, FailuresTellWhy)
{
    // The filter row keeps the numbers 1 and 3 out of four points. Coinciding or exactly collinear
    // points fail even when degenerate sets are accepted, as no plane follows from them. A
    // coordinate that is no number makes ordered comparisons false, so it needs a check that does
    // not let it slip through.
    const struct {
        const char* what;
        KaPointList points;
        bool acceptDegenerate;
        bool filter;
        KaCalcPlane::eStatus status;
    } cases[] = {
        {"two points", PlanePoints({{0, 0, 0}, {1, 0, 0}}), false, false, KaCalcPlane::TooLessPoints},
        {"two points pass the filter", PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}), false, true,
         KaCalcPlane::TooLessPoints},
        {"second and third equal the first", PlanePoints({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}}), false, false,
         KaCalcPlane::BadPointDistrib},
        {"all in one point", PlanePoints({{1, 2, 3}, {1, 2, 3}, {1, 2, 3 + 1e-11}}), true, false,
         KaCalcPlane::BadPointDistrib},
        {"collinear", PlanePoints({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3.0000001}}), false, false,
         KaCalcPlane::BadPointDistrib},
        {"collinear, degenerate accepted", PlanePoints({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), true, false,
         KaCalcPlane::BadPointDistrib},
        {"collinear within rounding, degenerate accepted",
         PlanePoints({{0.1, 0.2, 0.3}, {0.7, 1.4, 2.1}, {1.3, 2.6, 3.9}, {0.3, 0.6, 0.9}, {2.9, 5.8, 8.7}}), true,
         false, KaCalcPlane::BadPointDistrib},
        {"a coordinate that is no number", PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, std::nan("")}}), false,
         false, KaCalcPlane::BadPointDistrib},
    };
    for (const auto& c : cases) {
        KaCalcPlane fit;
        KaPointList plane = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}});
        // A good fit comes first, so that there is a plane, four points and a sigma0 above zero to
        // be kept or reset by the failure.
        ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&plane, true, false));
        const Eigen::Vector4d before = Coefficients(fit.GetPlane());
        if (c.filter)
            fit.SetCooFilter(new KaTestFilter(OddNumber));
        // A copy, since the fit takes a list it may change and the table is constant.
        KaPointList points = c.points;
        EXPECT_FALSE(fit.CalcPlaneFromFilteredPoints(&points, true, c.acceptDegenerate)) << c.what;
        EXPECT_EQ(fit.GetKaPlaneStatus(), c.status) << c.what;
        // The previous plane and its points stay; sigma0 and the point distance are reset.
        EXPECT_EQ(Coefficients(fit.GetPlane()), before) << c.what;
        EXPECT_EQ(fit.GetPointsInKaPlane().Count(), 4) << c.what;
        EXPECT_EQ(fit.GetKaPlaneSigma0(), 0.0) << c.what;
        EXPECT_EQ(fit.GetKaPlaneMediumPointDist(), 0.0) << c.what;
    }
}

TEST(KaCalcPlane, NearlyCollinearPointsWhenDegenerateOnesAreAccepted)
{
    // The third point is 1e-5 off the line of the first two: too close for the fit, good enough when
    // degenerate points are accepted.
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {2, 1e-5, 0}});
    KaCalcPlane fit;
    EXPECT_FALSE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::BadPointDistrib);
    // The same points and the same object as before; the last flag alone turns the failure into a
    // plane, and the earlier failure does not stand in the way.
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&points, true, true));
    EXPECT_LT(MaxDiff(Coefficients(fit.GetPlane()), Eigen::Vector4d(0, 0, 1, 0)), 1e-12);
}

TEST(KaCalcPlane, StatusTexts)
{
    KaCalcPlane fit;
    const struct {
        int status;
        const char* text;
    } cases[] = {
        {0, "KaCalcPlane::StatusOk"},
        {1, "KaCalcPlane::TooLessPoints"},
        {2, "KaCalcPlane::BadPointDistrib"},
        {3, "KaCalcPlane::BadApproximate"},
        {4, "KaCalcPlane::Unknown Status"},
        {-1, "KaCalcPlane::Unknown Status"},
    };
    for (const auto& c : cases) {
        // Sets the status directly, so that texts can be checked for values no fit in these tests
        // ends with, and for 4 and −1, which have no text of their own.
        fit.SetKaPlaneStatus(static_cast<KaCalcPlane::eStatus>(c.status));
        EXPECT_STREQ(fit.GetKaPlaneStatusAsText(), c.text);
    }
}

TEST(KaCalcPlane, ResidualsGoToTheCallersPointsByNumber)
{
    // PlanePoints 1, 3, 5, 7 pass; 2 and 4 are filtered out.
    KaPointList list = PlanePoints({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {8, 8, 8}, {0, 1, 0}, {7, 7, 7}, {1, 1, 0.1}});
    // Non-zero values beforehand, so that the zeros expected later prove that filtered-out points
    // are reset too and not just skipped.
    for (KaPoint* p = list.First(); p; p = p->Next())
        p->dx = p->dy = p->dz = 3;
    // Residuals find their way back by number. Positions count from 0, so this is the sixth point,
    // which now has the number of the second. Both are filtered out and neither may receive a
    // residual.
    list.Get(5)->SetId(2); // shares its number with a point that is filtered out
    KaCalcPlane fit;
    fit.SetCooFilter(new KaTestFilter(OddNumber));
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&list);
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    // One notification for the whole fit, not one for every point that gets a residual.
    EXPECT_EQ(log, Log{"changed -"});
    // The four points that pass are those of the four-point example, so the same sigma0 is due.
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), 0.024937578707, 1e-11);
    // Lengths without sign, in list order: the points that pass stand at every other position,
    // with zeros for the filtered ones between them.
    const double expected[] = {0.02506179826, 0, 0.024937423629, 0, 0.024937423629, 0, 0.024813048998};
    int i = 0;
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), ++i)
        EXPECT_NEAR(std::sqrt(p->dx * p->dx + p->dy * p->dy + p->dz * p->dz), expected[i], 1e-11) << i;

    // Without residuals the caller's points keep the zeros the fit starts with.
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, false, false));
    EXPECT_EQ(list.First()->dz, 0.0);
}

TEST(KaCalcPlane, CoordinateAndNormalPlanes)
{
    KaCalcPlane fit;
    // With this filter a fit finds no points, so planes that appear below cannot come from a fit.
    fit.SetCooFilter(new KaFalseFilter);
    // The types 4, 5 and 6 give the planes z = 0, x = 0 and y = 0, the last one facing −y. Type 7
    // is refused and leaves the plane of the call before it, so the rows depend on their order.
    const struct {
        int type;
        bool made;
        Eigen::Vector4d plane;
    } cases[] = {
        {4, true, {0, 0, 1, 0}}, {5, true, {1, 0, 0, 0}}, {6, true, {0, -1, 0, 0}}, {7, false, {0, -1, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(fit.CalcParallelPlane(c.type), c.made) << c.type;
        EXPECT_EQ(Coefficients(fit.GetPlane()), c.plane) << c.type;
    }
    // Making these planes does not touch the status: it is still the one of a new object, although
    // a plane is there.
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);

    // The plane through p1 and p2 that holds the normal of the given plane.
    const KaPoint p1(1, 1, 2, 3), p2(2, 4, -1, 0);
    KaPlane slanted;
    slanted.A() = 1;
    slanted.B() = 2;
    slanted.C() = 2;
    ASSERT_TRUE(fit.CalcNormalPlane(&slanted, p1, p2));
    const KaPlane& normal = fit.GetPlane();
    EXPECT_NEAR(normal.Dist(p1), 0, 1e-12);
    EXPECT_NEAR(normal.Dist(p2), 0, 1e-12);
    // The scalar product of the two normals. Zero means that they are perpendicular, so the new
    // plane contains the direction (1, 2, 2).
    EXPECT_NEAR(normal.A() + 2 * normal.B() + 2 * normal.C(), 0, 1e-12);
    EXPECT_FALSE(fit.CalcNormalPlane(nullptr, p1, p2));

    // The type form takes its given plane from the same numbering: 4 is the horizontal plane,
    // whose normal is vertical, so the result has no z component in its normal.
    ASSERT_TRUE(fit.CalcNormalPlane(4, p1, p2)); // vertical through p1 and p2
    EXPECT_NEAR(fit.GetPlane().C(), 0, 1e-15);
    EXPECT_NEAR(fit.GetPlane().Dist(p2), 0, 1e-12);

    // The filter is back in place.
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three good points fail here just because the filter rejects them, which shows that the plane
    // calls above have not removed it for good.
    EXPECT_FALSE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
}

TEST(KaCalcPlane, PlaneThroughUpToThreePoints)
{
    const KaPoint a(1, 0, 0, 2), b(2, 1, 0, 2), c(3, 0, 1, 2);
    KaCalcPlane fit;
    // A missing point is reported as too few points, even though the other two are given.
    EXPECT_FALSE(fit.CalcPlane(&a, nullptr, &c, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
    ASSERT_TRUE(fit.CalcPlane(&a, &b, &c, false));
    EXPECT_EQ(Coefficients(fit.GetPlane()), Eigen::Vector4d(0, 0, 1, -2));
}

TEST(KaCalcPlane, CopiesFitWithoutTheFilter)
{
    KaCalcPlane fit;
    fit.SetCooFilter(new KaTestFilter(OddNumber));
    // The odd numbers 1, 3 and 5 pass, which are three points in the plane x = 0 and so fit
    // exactly. All five together lie in no common plane, so sigma0 tells whether the filter took
    // part.
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}, {0, 0, 1}});
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    KaCalcPlane copy(fit);
    EXPECT_EQ(Coefficients(copy.GetPlane()), Coefficients(fit.GetPlane()));
    // The copy brings the three points of the plane along, even though it does not bring the
    // filter that chose them.
    EXPECT_EQ(copy.GetPointsInKaPlane().Count(), 3);
    ASSERT_TRUE(copy.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_GT(copy.GetKaPlaneSigma0(), 0.0);
    KaCalcPlane assigned;
    // The target has a filter of its own that lets nothing pass. The fit after the assignment
    // succeeds, so assigning has to drop this filter as well as not take over the source's.
    assigned.SetCooFilter(new KaFalseFilter);
    assigned = fit;
    EXPECT_EQ(assigned.GetKaPlaneStatus(), KaCalcPlane::StatusOk);
    ASSERT_TRUE(assigned.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_GT(assigned.GetKaPlaneSigma0(), 0.0);
    // The original keeps its filter: three points pass.
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_EQ(fit.GetKaPlaneSigma0(), 0.0);
}

TEST(KaCalcPlane, LogSection)
{
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}});
    points.Get(1)->SetName(L"Ecke");
    KaCalcPlane fit;
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    ScopedTempFolder folder;
    fit.WriteLogfile(folder.WidePath("fit.log"));
    std::ifstream file(folder.Path("fit.log"));
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    // Whatever the log writes before the section is skipped by searching for its title, so the
    // line numbers below count from there.
    const std::size_t start = log.find("3D PLANE DEFINITION");
    ASSERT_NE(start, std::string::npos);
    std::vector<std::string> lines;
    std::istringstream section(log.substr(start));
    for (std::string line; std::getline(section, line);)
        lines.push_back(line);
    // The title, two empty lines, the headings, one line for each of the four points, and an empty
    // line at the end.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    for (const char* heading : {"#", "Name", "   X", "   Y", "   Z", "  dS"})
        EXPECT_NE(lines[3].find(heading), std::string::npos) << heading;
    // Positions in the list count from 0, so the named point is the second one and stands two
    // lines below the headings.
    EXPECT_NE(lines[5].find("\"Ecke\""), std::string::npos);
    double id = 0, x = 0, y = 0, z = 0, ds = 0;
    std::string name;
    // Reading word by word relies on a name field being written even for a point without a name;
    // otherwise x would be read as the name and the values would shift.
    std::istringstream(lines[7]) >> id >> name >> x >> y >> z >> ds;
    EXPECT_EQ(id, 4);
    EXPECT_EQ(z, 0.1);
    // The last column is the point's distance from the plane, the fourth one of the four-point
    // example, written to about six decimals.
    EXPECT_NEAR(ds, 0.024813, 1e-6);
    EXPECT_EQ(lines[8], "");
}

} // namespace
