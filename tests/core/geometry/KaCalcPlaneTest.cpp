#include "core/geometry/KaCalcPlane.h"
#include "core/logging/KaLogfile.h"
#include "core/objects/KaFilter.h"

#include "tests/core/geometry/EigenOracle.h"
#include "tests/core/objects/EventLog.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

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

Eigen::Vector4d Coefficients(const KaPlane& plane) { return {plane.A(), plane.B(), plane.C(), plane.D()}; }

// PlanePoints of odd number pass.
unsigned int OddNumber(const KaObject* object) { return object->GetId() % 2; }

TEST(KaCalcPlane, ThreePointsMakeThePlaneWithoutResiduals)
{
    KaPointList list = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    list.First()->r1 = 5;
    KaCalcPlane fit;
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::StatusOk);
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
    KaPointList list = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}});
    KaCalcPlane fit;
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    // z = -0.025 + 0.05·x + 0.05·y, normalised with a positive z component.
    const Eigen::Vector4d expected = Eigen::Vector4d(-0.05, -0.05, 1, 0.025) / std::sqrt(1.005);
    EXPECT_LT(MaxDiff(Coefficients(fit.GetPlane()), expected), 1e-15);
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), 0.0249377, 1e-7);
    EXPECT_NEAR(fit.GetKaPlaneMediumPointDist(), 0.0498755, 1e-7);

    const double signs[] = {1, -1, -1, 1};
    int i = 0;
    const KaPoint* projected = fit.GetPointsInKaPlane().First();
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), projected = projected->NextConst(), ++i) {
        const Eigen::Vector3d residual(p->dx, p->dy, p->dz);
        EXPECT_NEAR(residual.norm(), 0.0249377, 1e-7);
        EXPECT_NEAR(residual.dot(expected.head<3>()), signs[i] * 0.0249377, 1e-7) << i;
        ASSERT_NE(projected, nullptr);
        EXPECT_NEAR(fit.GetPlane().Dist(*projected), 0, 1e-15);
        EXPECT_NEAR(projected->r1, signs[i] * 0.0249377, 1e-7);
    }
}

// The least-squares plane of points scattered about a known plane, fitted along the axis of the largest
// normal component, as Eigen computes it.
struct Scatter {
    Eigen::Vector3d normal;
    double d;
    int axis; // of the largest normal component
};

class KaCalcPlaneScatter : public testing::TestWithParam<Scatter> {};

TEST_P(KaCalcPlaneScatter, RecoversTheKnownPlane)
{
    const Scatter& s = GetParam();
    const Eigen::Vector3d n = s.normal.normalized();
    std::mt19937 engine(41);
    std::normal_distribution<double> noise(0, 0.002);
    RandomGeometry random(43);
    KaPointList list;
    const int count = 60;
    Eigen::MatrixXd design(count, 3);
    Eigen::VectorXd height(count);
    std::vector<Eigen::Vector3d> points;
    for (int i = 0; i < count; ++i) {
        const Eigen::Vector3d v = random.Vector(20);
        const Eigen::Vector3d p = v - (n.dot(v) + s.d) * n + noise(engine) * n;
        points.push_back(p);
        list.Add(new KaPoint(100 + i, p.x(), p.y(), p.z()));
        const int i1 = (s.axis + 1) % 3, i2 = (s.axis + 2) % 3;
        design.row(i) << 1, p(i1), p(i2);
        height(i) = p(s.axis);
    }
    KaCalcPlane fit;
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::StatusOk);

    // Eigen: p_axis = c0 + c1·p_i1 + c2·p_i2, as a plane with a positive component on the axis.
    const Eigen::Vector3d c = design.colPivHouseholderQr().solve(height);
    Eigen::Vector3d oracleNormal;
    oracleNormal(s.axis) = 1;
    oracleNormal((s.axis + 1) % 3) = -c(1);
    oracleNormal((s.axis + 2) % 3) = -c(2);
    const double length = oracleNormal.norm();
    const Hyperplane oracle(oracleNormal / length, -c(0) / length);
    const Eigen::Vector4d coefficients = Coefficients(fit.GetPlane());
    EXPECT_LT(MaxDiff(coefficients.head<3>(), oracle.normal()), 1e-9);
    EXPECT_NEAR(coefficients(3), oracle.offset(), 1e-9);
    // Close to the plane the points were scattered about.
    EXPECT_LT(std::acos(std::min(1.0, std::fabs(coefficients.head<3>().dot(n)))), 0.001);

    double sum = 0;
    int i = 0;
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), ++i) {
        const double r = oracle.signedDistance(points[i]);
        sum += r * r;
        EXPECT_LT(MaxDiff(Eigen::Vector3d(p->dx, p->dy, p->dz), r * oracle.normal()), 1e-9);
    }
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), std::sqrt(sum / count), 1e-9);
    EXPECT_NEAR(fit.GetKaPlaneMediumPointDist(), std::sqrt(sum), 1e-9);
    EXPECT_GT(fit.GetKaPlaneSigma0(), 0.0015);
    EXPECT_LT(fit.GetKaPlaneSigma0(), 0.0025);
    for (const KaPoint* p = fit.GetPointsInKaPlane().First(); p; p = p->NextConst())
        EXPECT_NEAR(fit.GetPlane().Dist(*p), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Axes, KaCalcPlaneScatter,
                         testing::Values(Scatter{{0.1, -0.2, 1}, -3, 2}, Scatter{{1, 0.3, -0.2}, 12, 0},
                                         Scatter{{-0.4, -1, 0.5}, 0.5, 1}));

TEST(KaCalcPlane, FailuresTellWhy)
{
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
        ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&plane, true, false));
        const Eigen::Vector4d before = Coefficients(fit.GetPlane());
        if (c.filter)
            fit.SetCooFilter(new KaTestFilter(OddNumber));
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
        fit.SetKaPlaneStatus(static_cast<KaCalcPlane::eStatus>(c.status));
        EXPECT_STREQ(fit.GetKaPlaneStatusAsText(), c.text);
    }
}

TEST(KaCalcPlane, ResidualsGoToTheCallersPointsByNumber)
{
    // PlanePoints 1, 3, 5, 7 pass; 2 and 4 are filtered out.
    KaPointList list = PlanePoints({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {8, 8, 8}, {0, 1, 0}, {7, 7, 7}, {1, 1, 0.1}});
    for (KaPoint* p = list.First(); p; p = p->Next())
        p->dx = p->dy = p->dz = 3;
    list.Get(5)->SetId(2); // shares its number with a point that is filtered out
    KaCalcPlane fit;
    fit.SetCooFilter(new KaTestFilter(OddNumber));
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&list);
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, true, false));
    EXPECT_EQ(log, Log{"changed -"});
    EXPECT_NEAR(fit.GetKaPlaneSigma0(), 0.0249377, 1e-7);
    const double expected[] = {0.0249377, 0, 0.0249377, 0, 0.0249377, 0, 0.0249377};
    int i = 0;
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), ++i)
        EXPECT_NEAR(std::sqrt(p->dx * p->dx + p->dy * p->dy + p->dz * p->dz), expected[i], 1e-7) << i;

    // Without residuals the caller's points keep the zeros the fit starts with.
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&list, false, false));
    EXPECT_EQ(list.First()->dz, 0.0);
}

TEST(KaCalcPlane, CoordinateAndNormalPlanes)
{
    KaCalcPlane fit;
    fit.SetCooFilter(new KaFalseFilter);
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
    EXPECT_NEAR(normal.A() + 2 * normal.B() + 2 * normal.C(), 0, 1e-12);
    EXPECT_FALSE(fit.CalcNormalPlane(nullptr, p1, p2));

    ASSERT_TRUE(fit.CalcNormalPlane(4, p1, p2)); // vertical through p1 and p2
    EXPECT_NEAR(fit.GetPlane().C(), 0, 1e-15);
    EXPECT_NEAR(fit.GetPlane().Dist(p2), 0, 1e-12);

    // The filter is back in place.
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_FALSE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
}

TEST(KaCalcPlane, PlaneThroughUpToThreePoints)
{
    const KaPoint a(1, 0, 0, 2), b(2, 1, 0, 2), c(3, 0, 1, 2);
    KaCalcPlane fit;
    EXPECT_FALSE(fit.CalcPlane(&a, nullptr, &c, false));
    EXPECT_EQ(fit.GetKaPlaneStatus(), KaCalcPlane::TooLessPoints);
    ASSERT_TRUE(fit.CalcPlane(&a, &b, &c, false));
    EXPECT_EQ(Coefficients(fit.GetPlane()), Eigen::Vector4d(0, 0, 1, -2));
}

TEST(KaCalcPlane, CopiesFitWithoutTheFilter)
{
    KaCalcPlane fit;
    fit.SetCooFilter(new KaTestFilter(OddNumber));
    KaPointList points = PlanePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1}, {0, 0, 1}});
    ASSERT_TRUE(fit.CalcPlaneFromFilteredPoints(&points, true, false));
    KaCalcPlane copy(fit);
    EXPECT_EQ(Coefficients(copy.GetPlane()), Coefficients(fit.GetPlane()));
    EXPECT_EQ(copy.GetPointsInKaPlane().Count(), 3);
    ASSERT_TRUE(copy.CalcPlaneFromFilteredPoints(&points, true, false));
    EXPECT_GT(copy.GetKaPlaneSigma0(), 0.0);
    KaCalcPlane assigned;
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
    const std::size_t start = log.find("3D PLANE DEFINITION");
    ASSERT_NE(start, std::string::npos);
    std::vector<std::string> lines;
    std::istringstream section(log.substr(start));
    for (std::string line; std::getline(section, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    for (const char* heading : {"#", "Name", "   X", "   Y", "   Z", "  dS"})
        EXPECT_NE(lines[3].find(heading), std::string::npos) << heading;
    EXPECT_NE(lines[5].find("\"Ecke\""), std::string::npos);
    double id = 0, x = 0, y = 0, z = 0, ds = 0;
    std::string name;
    std::istringstream(lines[7]) >> id >> name >> x >> y >> z >> ds;
    EXPECT_EQ(id, 4);
    EXPECT_EQ(z, 0.1);
    EXPECT_NEAR(ds, 0.0249377, 1e-7);
    EXPECT_EQ(lines[8], "");
}

} // namespace
