#include "core/geometry/KaCalcTrafo2D.h"
#include "core/geometry/KaRegion.h"
#include "tests/core/geometry/Trafo2dSamples.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace calc_trafo_2d_test {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

struct Xy {
    double x, y;
};

KaPointList Points(const std::vector<Xy>& xy, unsigned int firstId = 1)
{
    KaPointList list;
    unsigned int id = firstId;
    for (const Xy& p : xy)
        list.Add(KaPoint(id++, p.x, p.y, 0));
    return list;
}

std::vector<double> Coefficients(const KaTrafo2d& trafo)
{
    std::vector<double> c;
    for (int i = 0; i < KaTrafo2d::CoefficientCount(trafo.GetType()); ++i)
        c.push_back(trafo.GetCoefficient(i));
    return c;
}

std::array<double, 10> Terms(double x, double y)
{
    return {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y};
}

// The two rows of the linear model of each fit in the order of the coefficients c0, c1, ..., with the
// observed value, written down from the transformation formulas.
void ModelRows(eKaTrafo2DType type, double x, double y, double X, double Y, VectorXd& rowX, VectorXd& rowY,
               double& obsX, double& obsY)
{
    obsX = X;
    obsY = Y;
    switch (type) {
    case KaTrafo2DHelmert:
        rowX.resize(4), rowY.resize(4);
        rowX << 1, x, 0, -y;
        rowY << 0, y, 1, x;
        break;
    case KaTrafo2DAffin:
        rowX.resize(6), rowY.resize(6);
        rowX << 1, x, y, 0, 0, 0;
        rowY << 0, 0, 0, 1, x, y;
        break;
    case KaTrafo2DProjektiv:
        rowX.resize(8), rowY.resize(8);
        rowX << x, y, 1, 0, 0, 0, -X * x, -X * y;
        rowY << 0, 0, 0, x, y, 1, -Y * x, -Y * y;
        break;
    default: {
        rowX = VectorXd::Zero(20), rowY = VectorXd::Zero(20);
        const auto t = Terms(x, y);
        for (int k = 0; k < 10; ++k) {
            rowX(k) = t[static_cast<std::size_t>(k)];
            rowY(10 + k) = t[static_cast<std::size_t>(k)];
        }
    }
    }
}

// Least squares of the same model by Eigen's QR decomposition of the design matrix.
std::vector<double> EigenFit(eKaTrafo2DType type, const std::vector<Xy>& from, const std::vector<Xy>& to)
{
    std::vector<VectorXd> rows;
    std::vector<double> observed;
    for (std::size_t i = 0; i < from.size(); ++i) {
        VectorXd rx, ry;
        double ox, oy;
        ModelRows(type, from[i].x, from[i].y, to[i].x, to[i].y, rx, ry, ox, oy);
        rows.push_back(rx), rows.push_back(ry);
        observed.push_back(ox), observed.push_back(oy);
    }
    MatrixXd a(static_cast<Eigen::Index>(rows.size()), rows[0].size());
    VectorXd b(static_cast<Eigen::Index>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        a.row(static_cast<Eigen::Index>(i)) = rows[i].transpose();
        b(static_cast<Eigen::Index>(i)) = observed[i];
    }
    const VectorXd c = a.colPivHouseholderQr().solve(b);
    return {c.data(), c.data() + c.size()};
}

using Fit = std::function<bool(KaCalcTrafo2D&, KaPointList*)>;

struct FitCase {
    const char* name;
    eKaTrafo2DType type;
    Fit fit;
    std::vector<double> truth;
    double range; // source coordinates in [-range, range]
    int points;
};

std::vector<FitCase> FitCases()
{
    std::vector<double> polynomial(20, 0.0);
    const double px[10] = {3, 1.1, 0.2, 0.05, -0.03, 0.02, 0.01, -0.004, 0.003, 0.002};
    const double py[10] = {-2, -0.1, 0.95, 0.01, 0.04, -0.02, -0.003, 0.002, 0.006, -0.001};
    for (int k = 0; k < 10; ++k) {
        polynomial[static_cast<std::size_t>(k)] = px[k];
        polynomial[static_cast<std::size_t>(10 + k)] = py[k];
    }
    return {
        {"Helmert", KaTrafo2DHelmert, [](KaCalcTrafo2D& t, KaPointList* l) { return t.CalcTrafoHelmert(l); },
         {5000.0, 1.5 * std::cos(0.3), 2000.0, 1.5 * std::sin(0.3)}, 100, 12},
        {"affine", KaTrafo2DAffin, [](KaCalcTrafo2D& t, KaPointList* l) { return t.CalcTrafoAffin(l); },
         {10, 1.2, 0.3, -5, -0.2, 0.9}, 100, 12},
        {"projective", KaTrafo2DProjektiv, [](KaCalcTrafo2D& t, KaPointList* l) { return t.CalcTrafoProjectiv(l); },
         {1.1, 0.2, 5, -0.1, 0.9, 3, 0.001, -0.002}, 100, 15},
        {"polynomial", KaTrafo2DPolynomial, [](KaCalcTrafo2D& t, KaPointList* l) { return t.CalcTrafoPolynom(l); },
         polynomial, 2, 100},
    };
}

TEST(KaCalcTrafo2D, FitsRecoverAKnownTransformFromNoisyPoints)
{
    std::mt19937 engine(19);
    constexpr double kNoise = 0.001;
    for (const FitCase& c : FitCases()) {
        const KaTrafo2d truth = WithCoefficients(c.type, c.truth);
        std::uniform_real_distribution<double> coordinate(-c.range, c.range);
        std::normal_distribution<double> noise(0, kNoise);
        std::vector<Xy> from, to;
        for (int i = 0; i < c.points; ++i) {
            Xy p{coordinate(engine), coordinate(engine)};
            Xy q = p;
            ASSERT_TRUE(truth.Transform(&q.x, &q.y));
            from.push_back(p);
            to.push_back({q.x + noise(engine), q.y + noise(engine)});
        }
        KaPointList source = Points(from);
        // A control point without a partner and a source point without one are passed over.
        KaPointList controls = Points(to);
        controls.Add(KaPoint(500, 1e6, -1e6, 0));
        source.Add(KaPoint(600, 0.5, 0.5, 0));
        KaCalcTrafo2D fit(&controls);
        ASSERT_TRUE(c.fit(fit, &source)) << c.name;
        EXPECT_EQ(fit.GetType(), c.type) << c.name;

        // The same least-squares solution as Eigen's. The projective fit minimises the residuals of the
        // normalised homography instead of the linearised form: its residuals at the points are no larger.
        const std::vector<double> expected = EigenFit(c.type, from, to);
        const std::vector<double> got = Coefficients(fit);
        ASSERT_EQ(got.size(), expected.size());
        if (c.type == KaTrafo2DProjektiv) {
            const KaTrafo2d linearised = WithCoefficients(c.type, expected);
            double fitted = 0, oracle = 0;
            for (std::size_t i = 0; i < from.size(); ++i) {
                double fx = from[i].x, fy = from[i].y, lx = from[i].x, ly = from[i].y;
                fit.Transform(&fx, &fy);
                linearised.Transform(&lx, &ly);
                fitted += std::pow(fx - to[i].x, 2) + std::pow(fy - to[i].y, 2);
                oracle += std::pow(lx - to[i].x, 2) + std::pow(ly - to[i].y, 2);
            }
            EXPECT_LT(fitted, 1.05 * oracle) << c.name;
        } else {
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], expected[i], 1e-7 * (1 + std::fabs(expected[i]))) << c.name << " c" << i;
        }

        // And close to the true transform over the area of the points.
        for (double x = -c.range; x <= c.range; x += c.range / 2) {
            for (double y = -c.range; y <= c.range; y += c.range / 2) {
                double fx = x, fy = y, tx = x, ty = y;
                fit.Transform(&fx, &fy);
                truth.Transform(&tx, &ty);
                EXPECT_NEAR(fx, tx, 5 * kNoise) << c.name << " at " << x << ", " << y;
                EXPECT_NEAR(fy, ty, 5 * kNoise) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

// A known transformation written about a point of the site, so that it is exact wherever the site lies:
// (X, Y) = target + f(x − site.x, y − site.y).
struct SiteTruth {
    const char* what;
    eKaTrafo2DType type;
    Xy site;   // of the source points, spread over 100 m from it
    Xy target; // where the site goes
    double noise;
    double tolerance; // metres, of the fitted against the true transformation over the site
};

Xy TrueMap(eKaTrafo2DType type, const SiteTruth& t, double x, double y)
{
    const double u = x - t.site.x, v = y - t.site.y;
    double X = 0, Y = 0;
    switch (type) {
    case KaTrafo2DHelmert:
        X = 1.0003 * (std::cos(0.7) * u - std::sin(0.7) * v);
        Y = 1.0003 * (std::sin(0.7) * u + std::cos(0.7) * v);
        break;
    case KaTrafo2DAffin:
        X = 1.01 * u + 0.05 * v;
        Y = -0.03 * u + 0.98 * v;
        break;
    case KaTrafo2DProjektiv: {
        const double w = 1 + 2e-4 * u - 1e-4 * v;
        X = (0.99 * u + 0.1 * v + 3) / w;
        Y = (-0.1 * u + 1.02 * v - 2) / w;
        break;
    }
    default:
        X = u + 1e-4 * u * u - 2e-5 * u * v + 1e-8 * u * u * v;
        Y = v - 3e-5 * v * v + 5e-5 * u * v - 2e-8 * u * v * v;
        break;
    }
    return {t.target.x + X, t.target.y + Y};
}

TEST(KaCalcTrafo2D, FitsOfAKnownTransformationAtAnySiteAndOrder)
{
    const Xy origin{20, 30}, grid{3.5e6 + 21.7, 5.3e6 + 42.1}, utm{5e5 + 3.3, 5.3e6 + 8.8};
    const SiteTruth cases[] = {
        {"Helmert near the origin", KaTrafo2DHelmert, origin, {1000, 2000}, 0, 1e-9},
        {"Helmert, grid to grid", KaTrafo2DHelmert, grid, {grid.x + 12.5, grid.y - 7.5}, 0, 1e-6},
        {"Helmert, local to grid", KaTrafo2DHelmert, origin, grid, 0, 1e-6},
        {"Helmert, UTM to grid", KaTrafo2DHelmert, utm, grid, 0, 1e-6},
        {"affine near the origin", KaTrafo2DAffin, origin, {-50, 70}, 0, 1e-9},
        {"affine, grid to grid", KaTrafo2DAffin, grid, {grid.x - 3, grid.y + 4}, 0, 1e-6},
        {"affine, UTM to UTM", KaTrafo2DAffin, utm, utm, 0, 1e-6},
        {"projective near the origin", KaTrafo2DProjektiv, origin, {10, 10}, 0, 1e-8},
        {"projective, grid to grid", KaTrafo2DProjektiv, grid, {grid.x + 1, grid.y + 1}, 0, 1e-5},
        {"projective, local to UTM", KaTrafo2DProjektiv, origin, utm, 0, 1e-5},
        {"polynomial near the origin", KaTrafo2DPolynomial, origin, {5, 5}, 0, 1e-8},
        // The stored cubic terms act on the grid coordinates themselves: a centimetre of cubic distortion
        // over the site holds to a few millimetres only.
        {"polynomial, grid to grid", KaTrafo2DPolynomial, grid, grid, 0, 5e-3},
        {"noisy Helmert, grid to grid", KaTrafo2DHelmert, grid, {grid.x + 12.5, grid.y - 7.5}, 0.002, 0.004},
        {"noisy affine, UTM to grid", KaTrafo2DAffin, utm, grid, 0.002, 0.005},
        {"noisy projective, grid to grid", KaTrafo2DProjektiv, grid, grid, 0.002, 0.006},
        // Twenty coefficients from sixteen points: the noise grows towards the corners.
        {"noisy polynomial, local to grid", KaTrafo2DPolynomial, origin, grid, 0.002, 0.02},
    };
    const std::vector<FitCase> fits = FitCases();
    std::mt19937 engine(66);
    for (const SiteTruth& c : cases) {
        std::uniform_real_distribution<double> spread(0, 100);
        std::normal_distribution<double> noise(0, c.noise);
        std::vector<Xy> from, to;
        for (int i = 0; i < 16; ++i) {
            const Xy p{c.site.x + spread(engine), c.site.y + spread(engine)};
            const Xy q = TrueMap(c.type, c, p.x, p.y);
            from.push_back(p);
            to.push_back({q.x + noise(engine), q.y + noise(engine)});
        }
        std::vector<unsigned> ids(from.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = static_cast<unsigned>(i + 1);
        std::vector<double> first;
        for (int order = 0; order < 6; ++order) {
            if (order > 0)
                std::shuffle(ids.begin(), ids.end(), engine);
            KaPointList source, controls;
            for (unsigned id : ids) {
                source.Add(KaPoint(id, from[id - 1].x, from[id - 1].y, 0));
                controls.Add(KaPoint(id, to[id - 1].x, to[id - 1].y, 0));
            }
            KaCalcTrafo2D fit(&controls);
            const FitCase& f = fits[static_cast<std::size_t>(c.type) - 1];
            ASSERT_TRUE(f.fit(fit, &source)) << c.what << " order " << order;
            double worst = 0;
            for (double x = 0; x <= 100; x += 12.5) {
                for (double y = 0; y <= 100; y += 12.5) {
                    double fx = c.site.x + x, fy = c.site.y + y;
                    ASSERT_TRUE(fit.Transform(&fx, &fy));
                    const Xy t = TrueMap(c.type, c, c.site.x + x, c.site.y + y);
                    worst = std::max(worst, std::hypot(fx - t.x, fy - t.y));
                }
            }
            EXPECT_LT(worst, c.tolerance) << c.what << " order " << order;
            if (c.type == KaTrafo2DHelmert) {
                EXPECT_NEAR(fit.GetScale(), 1 / 1.0003, c.noise > 0 ? 1e-4 : 1e-10) << c.what;
            }
            // The order of the points changes nothing but rounding.
            std::vector<double> got = Coefficients(fit);
            if (order == 0)
                first = got;
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], first[i], 1e-7 * (1 + std::fabs(first[i]))) << c.what << " c" << i;
        }
    }
}

// The projective fit wherever four points fix a homography: one whose linearised form (last coefficient 1)
// cannot be solved as least squares with fewer than the exact count, or nearly singular affine parts.
TEST(KaCalcTrafo2D, ProjectiveFitOfFourPointsAtTheGrid)
{
    // A square of 30 m at the grid onto a skewed quadrilateral at the grid.
    const std::vector<Xy> from = {{3.5e6, 5.3e6}, {3.5e6 + 30, 5.3e6}, {3.5e6 + 30, 5.3e6 + 30}, {3.5e6, 5.3e6 + 30}};
    const std::vector<Xy> to = {{3.5e6 + 1, 5.3e6 + 2}, {3.5e6 + 33, 5.3e6 + 1}, {3.5e6 + 29, 5.3e6 + 27},
                                {3.5e6 - 2, 5.3e6 + 31}};
    KaPointList source = Points(from), controls = Points(to);
    KaCalcTrafo2D fit(&controls);
    ASSERT_TRUE(fit.CalcTrafoProjectiv(&source));
    // The stored form acts on the grid coordinates themselves: a perspective this strong holds to some
    // ten micrometres there.
    for (std::size_t i = 0; i < from.size(); ++i) {
        double x = from[i].x, y = from[i].y;
        ASSERT_TRUE(fit.Transform(&x, &y));
        EXPECT_NEAR(x, to[i].x, 1e-4) << i;
        EXPECT_NEAR(y, to[i].y, 1e-4) << i;
    }
}

TEST(KaCalcTrafo2D, HelmertFitOfTwoPairsAndItsScale)
{
    KaPointList controls = Points({{10, 20}, {10, 21}});
    KaPointList source = Points({{0, 0}, {1, 0}});
    KaCalcTrafo2D fit(&controls);
    ASSERT_TRUE(fit.CalcTrafoHelmert(&source));
    const std::vector<double> c = Coefficients(fit);
    const std::vector<double> expected = {10, 0, 20, 1};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(c[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(fit.GetScale(), 1.0, 1e-12);

    // Scale 4 from source to control: the stored scale is its inverse.
    KaPointList far = Points({{0, 0}, {4, 0}});
    fit.SetPPList(&far);
    ASSERT_TRUE(fit.CalcTrafoHelmert(&source));
    EXPECT_NEAR(fit.GetScale(), 0.25, 1e-12);
    fit.Init();
    EXPECT_EQ(fit.GetScale(), 1.0);
    EXPECT_EQ(fit.GetType(), KaTrafo2DHelmert) << "Init keeps the transformation";

    // Every pair maps to one point: scale 0, the coefficients are taken, the result is false.
    KaPointList one = Points({{7, 8}, {7, 8}, {7, 8}});
    one.Find(2u)->z = 100; // only x and y take part
    KaPointList three = Points({{0, 0}, {1, 0}, {0, 1}});
    fit.SetPPList(&one);
    EXPECT_FALSE(fit.CalcTrafoHelmert(&three));
    EXPECT_NEAR(fit.GetCoefficient(1), 0, 1e-12);
    EXPECT_NEAR(fit.GetCoefficient(3), 0, 1e-12);
    EXPECT_NEAR(fit.GetCoefficient(0), 7, 1e-12);
    EXPECT_NEAR(fit.GetCoefficient(2), 8, 1e-12);
    EXPECT_EQ(fit.GetScale(), 1.0);
}

TEST(KaCalcTrafo2D, FitsThatCannotBeMadeLeaveTheTransformation)
{
    // Pairs with ids 1 ... n; the source list may hold further points without a partner.
    // Points on a line in survey coordinates: collinear up to the rounding of their coordinates.
    std::vector<Xy> line;
    for (int i = 0; i < 12; ++i)
        line.push_back({1000.123 + 0.7 * std::sqrt(i + 0.3), 2000.456 + 0.3 * std::sqrt(i + 0.3)});
    const std::vector<Xy> spread = {{0, 0}, {9, 1},  {1, 8},  {8, 9},  {4, 5},  {2, 3},
                                    {7, 2}, {3, 9},  {6, 6},  {5, 1},  {1, 4},  {9, 7}};
    struct Case {
        const char* what;
        int fit; // index into FitCases
        std::vector<Xy> from;
        std::size_t pairs; // the first pairs points have a control point
    };
    const Case cases[] = {
        {"Helmert: one pair", 0, spread, 1},
        {"Helmert: one point", 0, {{3, 4}}, 1},
        {"Helmert: all points in one", 0, {{3.1, 4.7}, {3.1, 4.7}, {3.1, 4.7}}, 3},
        {"affine: two pairs among many points", 1, spread, 2},
        {"affine: points on a line", 1, line, 12},
        {"projective: three pairs", 2, spread, 3},
        {"projective: points on a line", 2, line, 12},
        {"polynomial: nine pairs", 3, spread, 9},
        {"polynomial: points on a line", 3, line, 12},
    };
    const std::vector<FitCase> fits = FitCases();
    for (const Case& c : cases) {
        const FitCase& f = fits[static_cast<std::size_t>(c.fit)];
        KaPointList source = Points(c.from);
        std::vector<Xy> targets;
        for (std::size_t i = 0; i < c.pairs; ++i)
            targets.push_back({c.from[i].x * 2 + 1, c.from[i].y - c.from[i].x + 4});
        KaPointList controls = Points(targets);
        KaCalcTrafo2D fit(&controls);
        fit.Set(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
        EXPECT_FALSE(f.fit(fit, &source)) << c.what;
        EXPECT_EQ(fit.GetType(), KaTrafo2DAffin) << c.what;
        EXPECT_EQ(Coefficients(fit), (std::vector<double>{1, 2, 3, 4, 5, 6})) << c.what;
        EXPECT_EQ(fit.GetScale(), 1.0) << c.what;
    }

    // Lines in every direction: rounding must not let one of them pass for a regular system.
    for (int k = 0; k < 24; ++k) {
        const double angle = 0.131 * k;
        std::vector<Xy> points;
        for (int i = 0; i < 12; ++i) {
            const double t = 13.7 * std::sqrt(i + 0.3);
            points.push_back({48211.37 + t * std::cos(angle), 338529.78 + t * std::sin(angle)});
        }
        KaPointList source = Points(points);
        KaPointList controls = Points(points);
        for (std::size_t f = 1; f < fits.size(); ++f) {
            KaCalcTrafo2D fit(&controls);
            EXPECT_FALSE(fits[f].fit(fit, &source)) << fits[f].name << " on the line at " << angle;
        }
    }

    // Helmert, affine and projective need a list; the polynomial takes the act list.
    KaPointList controls = Points(spread);
    KaCalcTrafo2D fit(&controls);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(fits[i].fit(fit, nullptr)) << fits[i].name;
    KaPointList source = Points(spread);
    fit.SetActList(&source);
    EXPECT_TRUE(fit.CalcTrafoPolynom(nullptr));
    EXPECT_EQ(fit.GetType(), KaTrafo2DPolynomial);
}

TEST(KaCalcTrafo2D, DirectHelmert)
{
    KaCalcTrafo2D trafo;
    trafo.SetCoefficient(4, 9);
    EXPECT_TRUE(trafo.CalcTrafoHelmert(4, 2, 6, 3));
    EXPECT_EQ(trafo.GetType(), KaTrafo2DHelmert);
    EXPECT_EQ(Coefficients(trafo), (std::vector<double>{-2, 2, -3, 2}));
    EXPECT_EQ(trafo.GetCoefficient(4), 9);
    // A count of 0 gives the coefficient 0, not a division by 0.
    EXPECT_TRUE(trafo.CalcTrafoHelmert(4, 0, 6, 0));
    EXPECT_EQ(Coefficients(trafo), (std::vector<double>{-2, 0, -3, 0}));
    EXPECT_EQ(trafo.GetScale(), 1.0);
}

TEST(KaCalcTrafo2D, ResidualsOfTheControlPoints)
{
    // An exact Helmert (10, 0, 20, 1) but for point 3, whose control point lies off by (0.3, -0.4).
    KaPointList controls = Points({{10, 20}, {10, 21}, {8.3, 19.6}, {9, 22}});
    KaPointList source = Points({{0, 0}, {1, 0}, {0, 2}, {2, 1}, {5, 5}});
    source.Find(5u)->SetId(77); // no partner
    source.Find(77u)->dx = 3;
    source.Find(77u)->dy = 4;
    KaCalcTrafo2D fit(&controls);
    fit.Set(10.0, 0.0, 20.0, 1.0);
    EXPECT_EQ(fit.GetMaxError(), 0u);
    ASSERT_TRUE(fit.CalcResiduals(&source));

    const KaPoint* three = source.Find(3u);
    EXPECT_NEAR(three->dx, -0.3, 1e-12) << "transformed minus control";
    EXPECT_NEAR(three->dy, 0.4, 1e-12);
    EXPECT_TRUE(three->IsFlagSet(KaCalcTrafo2D::kResidualFlag));
    const KaPoint* lonely = source.Find(77u);
    EXPECT_EQ(lonely->dx, 0);
    EXPECT_EQ(lonely->dy, 0);
    EXPECT_FALSE(lonely->IsFlagSet(KaCalcTrafo2D::kResidualFlag));
    EXPECT_EQ(fit.GetMaxError(), 3u);
    EXPECT_NEAR(fit.GetResidualX(), std::sqrt(0.09 / 4), 1e-12);
    EXPECT_NEAR(fit.GetResidualY(), std::sqrt(0.16 / 4), 1e-12);

    // The statistics alone: nothing written into the points but dx = dy = 0, the max error stays.
    KaPointList again = Points({{0, 0}, {1, 0}, {0, 2}, {2, 1}});
    again.Find(1u)->dx = 5;
    double maxX = -1, maxY = -1;
    int within = -1;
    fit.SetActList(&again);
    fit.CalcResiduals(maxX, maxY, within, 0.1, nullptr);
    EXPECT_NEAR(maxX, -0.3, 1e-12);
    EXPECT_NEAR(maxY, 0.4, 1e-12);
    EXPECT_EQ(within, 3);
    EXPECT_EQ(again.Find(1u)->dx, 0);
    EXPECT_EQ(again.Find(3u)->dx, 0);
    EXPECT_FALSE(again.Find(3u)->IsFlagSet(KaCalcTrafo2D::kResidualFlag));
    EXPECT_NEAR(fit.GetResidualY(), std::sqrt(0.16 / 4), 1e-12);

    // Without any pair: everything 0.
    KaPointList strangers = Points({{1, 1}, {2, 2}}, 100);
    strangers.First()->dx = 2;
    ASSERT_TRUE(fit.CalcResiduals(&strangers));
    EXPECT_EQ(fit.GetResidualX(), 0);
    EXPECT_EQ(fit.GetResidualY(), 0);
    EXPECT_EQ(fit.GetMaxError(), 0u);
    EXPECT_EQ(strangers.First()->dx, 0);
}

TEST(KaCalcTrafo2D, SuggestedTypes)
{
    KaCalcTrafo2D trafo;
    const std::pair<int, eKaTrafo2DType> byCount[] = {
        {0, KaTrafo2DNone},       {1, KaTrafo2DNone},       {2, KaTrafo2DHelmert},    {3, KaTrafo2DAffin},
        {4, KaTrafo2DProjektiv},  {9, KaTrafo2DProjektiv},  {10, KaTrafo2DPolynomial}, {13, KaTrafo2DPolynomial},
    };
    for (const auto& [count, type] : byCount) {
        KaPointList list = Points(std::vector<Xy>(static_cast<std::size_t>(count), Xy{1, 1}));
        EXPECT_EQ(trafo.SuggestTrafoByPointsNbr(&list), type) << count;
        trafo.SetActList(&list);
        EXPECT_EQ(trafo.SuggestTrafoByPointsNbr(nullptr), type) << count;
        trafo.SetActList(nullptr);
    }

    // Region 0 ... 90: the middle third is 30 ... 60, the quarters meet at 45.
    const KaRegion region(0, 0, 90, 90);
    const std::vector<Xy> cover = {{45, 45}, {80, 10}, {10, 80}, {80, 80}, {10, 10}};
    const auto filled = [&](std::vector<Xy> points, std::size_t count) {
        while (points.size() < count)
            points.push_back({5, 5});
        return points;
    };
    const struct {
        const char* what;
        std::vector<Xy> points;
        eKaTrafo2DType type;
    } cases[] = {
        {"12 covering points", filled(cover, 12), KaTrafo2DProjektiv},
        {"13 covering points", filled(cover, 13), KaTrafo2DPolynomial},
        {"the limits count", filled({{30, 60}, {90, 0}, {0, 90}, {90, 90}, {0, 0}}, 12), KaTrafo2DProjektiv},
        {"quarter x high, y high empty", filled({{45, 45}, {80, 10}, {10, 80}, {10, 10}}, 12), KaTrafo2DAffin},
        {"a point in the middle covers the middle only",
         filled({{45, 45}, {50, 50}, {80, 10}, {10, 80}, {10, 10}}, 12), KaTrafo2DAffin},
        {"3 points", {{45, 45}, {80, 10}, {10, 80}}, KaTrafo2DAffin},
        {"2 points", {{45, 45}, {80, 10}}, KaTrafo2DHelmert},
    };
    for (const auto& c : cases) {
        KaPointList list = Points(c.points);
        EXPECT_EQ(trafo.SuggestTrafoByDistrib(region, &list), c.type) << c.what;
    }
}

TEST(KaCalcTrafo2D, CopiesUseTheirOwnList)
{
    auto original = std::make_unique<KaCalcTrafo2D>();
    original->GetOwnList() = Points({{10, 20}, {10, 21}});
    original->CalcTrafoHelmert(4, 2, 6, 3);
    KaPointList external = Points({{1, 1}});

    const KaCalcTrafo2D copy(*original);
    KaCalcTrafo2D assigned(&external);
    assigned.SetActList(&external);
    assigned = *original;
    auto pointsAtExternal = std::make_unique<KaCalcTrafo2D>(&external);
    const KaCalcTrafo2D copyOfExternal(*pointsAtExternal);
    original.reset();
    pointsAtExternal.reset();

    for (const KaCalcTrafo2D* t : {&copy, static_cast<const KaCalcTrafo2D*>(&assigned)}) {
        EXPECT_EQ(t->GetPPList(), &t->GetOwnList());
        EXPECT_EQ(t->GetActList(), &t->GetOwnList());
        EXPECT_EQ(t->GetPPList()->Count(), 2);
        EXPECT_EQ(Coefficients(*t), (std::vector<double>{-2, 2, -3, 2}));
    }
    EXPECT_EQ(copyOfExternal.GetPPList(), &external);

    KaCalcTrafo2D fit(copy);
    KaPointList source = Points({{0, 0}, {1, 0}});
    ASSERT_TRUE(fit.CalcTrafoHelmert(&source));
    EXPECT_NEAR(fit.GetCoefficient(0), 10, 1e-12);
}

} // namespace
} // namespace calc_trafo_2d_test
