// The robust control-point fit and its random subsets.

#include "core/geometry/KaGenerateRandomIndex.h"
#include "core/geometry/KaTrafo3d.h"
#include "core/util/KaRandom15.h"

#include "tests/core/geometry/SimilarityPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace trafo_3d_robust_test {
namespace {

// Ten control points over 50 m (x), 40 m (y) and 10 m (z), in project coordinates.
const Points3d kControls = {{4500000, 5300000, 200}, {4500050, 5300000, 202},   {4500050, 5300040, 205},
                            {4500000, 5300040, 210}, {4500025, 5300020, 201},   {4500010, 5300030, 208},
                            {4500040, 5300010, 203}, {4500030, 5300035, 206.5}, {4500015, 5300005, 204},
                            {4500045, 5300025, 209}};

// Project coordinates of instrument coordinates.
Similarity Station()
{
    Similarity t;
    t.R = Rotation(2.2, {0.01, -0.02, 1});
    t.s = 1.0002;
    t.t = {4500020, 5300015, 203};
    return t;
}

Points3d Measured()
{
    const Similarity t = Station();
    Points3d measured;
    for (const Eigen::Vector3d& c : kControls)
        measured.push_back(t.R.transpose() * (c - t.t) / t.s);
    return measured;
}

std::vector<unsigned int> Ids(const KaPointList& list)
{
    std::vector<unsigned int> ids;
    for (const KaPoint* p = list.First(); p; p = p->NextConst())
        ids.push_back(p->GetId());
    return ids;
}

// The controls (ids 1 to 10 and 60, which has no measured point) with point 4 moved by displacement, and
// the measured points (ids 1 to 10 and 50, which has no control point).
struct Survey {
    KaPointList controls;
    KaPointList measured;

    explicit Survey(const Eigen::Vector3d& displacement)
    {
        Points3d c = kControls;
        c[3] += displacement;
        controls = ListOf(c);
        controls.Add(new KaPoint(60, 4500000, 5300000, 0));
        measured = ListOf(Measured());
        measured.Add(new KaPoint(50, 1, 2, 3));
    }
};

TEST(KaTrafo3dRobust, FindsTheDisplacedControlPoint)
{
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const Survey survey({0.6, 0.8, 0});
        KaTrafo3d trafo;
        KaRandom15 random(seed);
        KaPointList out, outliers, outlierControls;
        out.Add(new KaPoint(99));
        const eTrafo3DStatus status = trafo.RobustCalcByControlPointsAndTransform(
            &out, &outliers, &outlierControls, survey.controls, survey.measured, 0.05, true, 0, 3, false, 0, 0, random);
        ASSERT_EQ(status, Trafo3DComputed) << seed;
        EXPECT_EQ(trafo.GetStatus(), Trafo3DComputed);
        EXPECT_LT(MaxDiff(AsEigen(trafo.GetAsMatrix()), Eigen::MatrixXd(Station().Matrix())), 1e-6) << seed;

        ASSERT_EQ(Ids(outliers), std::vector<unsigned int>{4}) << seed;
        EXPECT_TRUE(outliers.First()->IsFlagSet(KaTrafo3d::kFlagOutlier | KaTrafo3d::kFlagTransformed));
        EXPECT_NEAR(outliers.First()->dx, 0.6, 1e-6);
        EXPECT_NEAR(outliers.First()->dy, 0.8, 1e-6);
        ASSERT_EQ(Ids(outlierControls), std::vector<unsigned int>{4});
        EXPECT_EQ(outlierControls.First()->x, kControls[3].x() + 0.6);

        // The output keeps what it held; then the good points, the measured point without control
        // (transformed) and the control point without measured point (as it was).
        EXPECT_EQ(Ids(out), (std::vector<unsigned int>{99, 1, 2, 3, 5, 6, 7, 8, 9, 10, 50, 60}));
        for (const KaPoint* p = out.Find(1u); p->GetId() != 50; p = p->NextConst()) {
            EXPECT_FALSE(p->IsFlagSet(KaTrafo3d::kFlagOutlier)) << p->GetId();
            EXPECT_LT(MaxDiff(XyzOf(*p), kControls[p->GetId() - 1]), 1e-6) << p->GetId();
        }
        EXPECT_LT(MaxDiff(XyzOf(*out.Find(50u)), Station()(Eigen::Vector3d(1, 2, 3))), 1e-6);
        EXPECT_EQ(out.Find(60u)->z, 0);

        // The lists passed in stay as they were.
        EXPECT_EQ(survey.measured.Count(), 11);
        EXPECT_EQ(survey.measured.First()->dx, 0);
        EXPECT_EQ(survey.controls.Count(), 11);
    }
}

TEST(KaTrafo3dRobust, AConsistentSetDrawsNoSample)
{
    const Survey survey({0, 0, 0});
    KaTrafo3d trafo;
    KaRandom15 random(5);
    KaPointList out, outliers;
    ASSERT_EQ(trafo.RobustCalcByControlPointsAndTransform(&out, &outliers, nullptr, survey.controls, survey.measured,
                                                          0.001, true, 0.5, 3, false, 0, 0, random),
              Trafo3DComputed);
    KaRandom15 fresh(5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(random.Next(), fresh.Next());
    EXPECT_TRUE(outliers.IsEmpty());
    EXPECT_EQ(out.Count(), 12);
}

// The maximum error is relative to the largest extent of the common controls (50 m) unless absolute.
TEST(KaTrafo3dRobust, RelativeAndAbsoluteMaximumError)
{
    const struct {
        double displacement;
        bool absolute;
        std::vector<unsigned int> outliers;
    } cases[] = {
        {0.03, false, {}},
        {0.2, false, {4}},
        {0.03, true, {4}},
    };
    for (const auto& c : cases) {
        const Survey survey({0, 0, c.displacement});
        KaTrafo3d trafo;
        KaPointList out, outliers;
        ASSERT_EQ(trafo.RobustCalcByControlPointsAndTransform(&out, &outliers, nullptr, survey.controls,
                                                              survey.measured, 0.001, c.absolute, 0, 3, false, 0, 0),
                  Trafo3DComputed)
            << c.displacement << c.absolute;
        EXPECT_EQ(Ids(outliers), c.outliers) << c.displacement << c.absolute;
    }

    // Without an outlier list the outliers join the output.
    const Survey survey({0, 0, 0.2});
    KaTrafo3d trafo;
    KaPointList out;
    ASSERT_EQ(trafo.RobustCalcByControlPointsAndTransform(&out, nullptr, nullptr, survey.controls, survey.measured,
                                                          0.001, false, 0, 3, false, 0, 0),
              Trafo3DComputed);
    EXPECT_EQ(out.Count(), 12);
    EXPECT_TRUE(out.Find(4u)->IsFlagSet(KaTrafo3d::kFlagOutlier));
}

// Large samples end; a sample as large as the set cannot leave the outlier out.
TEST(KaTrafo3dRobust, FailuresAppendNothing)
{
    const struct {
        const char* name;
        int minimum, extraPoints, extraSampleSize;
        eTrafo3DStatus status;
    } cases[] = {
        {"sample of nine of ten", 3, 0, 5, Trafo3DComputed},
        {"sample of all ten", 3, 0, 6, Trafo3DDegenerate},
        {"sample larger than the set", 3, 0, 30, Trafo3DDegenerate},
        {"fewer common points than the minimum", 11, 0, 0, Trafo3DTooFewPoints},
        {"too few for the extra points", 3, 8, 0, Trafo3DTooFewPoints},
    };
    for (const auto& c : cases) {
        const Survey survey({0, 0, 1});
        KaTrafo3d trafo;
        KaPointList out, outliers, outlierControls;
        const eTrafo3DStatus status = trafo.RobustCalcByControlPointsAndTransform(
            &out, &outliers, &outlierControls, survey.controls, survey.measured, 0.05, true, 0, c.minimum, false,
            c.extraPoints, c.extraSampleSize);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(trafo.GetStatus(), c.status) << c.name;
        if (status == Trafo3DComputed) {
            EXPECT_EQ(Ids(outliers), std::vector<unsigned int>{4}) << c.name;
        } else {
            EXPECT_TRUE(out.IsEmpty() && outliers.IsEmpty() && outlierControls.IsEmpty()) << c.name;
            EXPECT_EQ(trafo.GetWorstPoint(), nullptr) << c.name;
        }
        EXPECT_EQ(survey.measured.Count(), 11) << c.name;
    }
}

// Eight control points over a 50 m site at grid coordinates, three of them displaced by 0.5 m to 2 m: every
// one of the 70 samples of four is tried, so the five good points are always found; with good points as
// noisy as half the maximum error, some near it, the final transformation is the fit of exactly the points
// reported good.
TEST(KaTrafo3dRobust, FewPointsTryEverySampleAndTheResultFitsTheGoodPoints)
{
    RandomGeometry random(66);
    std::mt19937 engine(67);
    int found = 0, fitted = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const bool noisy = trial % 2 == 1;
        Similarity station;
        station.R = Rotation(random.Value(0, 6.28), {random.Value(-0.02, 0.02), random.Value(-0.02, 0.02), 1});
        station.s = 1 + random.Value(-3e-4, 3e-4);
        station.t = {4.5e6 + random.Value(0, 50), 5.3e6 + random.Value(0, 50), 200};
        Points3d controls, measured;
        std::normal_distribution<double> noise(0, noisy ? 0.025 : 0);
        for (int i = 0; i < 8; ++i) {
            const Eigen::Vector3d local(random.Value(-25, 25), random.Value(-25, 25), random.Value(-2, 8));
            measured.push_back(local);
            controls.push_back(station(local) + Eigen::Vector3d(noise(engine), noise(engine), noise(engine)));
        }
        std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(order.begin(), order.end(), engine);
        std::set<unsigned int> displaced;
        for (int i = 0; i < 3; ++i) {
            controls[static_cast<std::size_t>(order[i])] += random.Value(0.5, 2) * random.UnitVector();
            displaced.insert(static_cast<unsigned int>(order[i] + 1));
        }
        const KaPointList controlList = ListOf(controls), measuredList = ListOf(measured);
        KaTrafo3d trafo;
        KaPointList out, outliers;
        const eTrafo3DStatus status = trafo.RobustCalcByControlPointsAndTransform(
            &out, &outliers, nullptr, controlList, measuredList, 0.05, true, 0, 3, false, 0, 0);
        const std::vector<unsigned int> bad = Ids(outliers);
        if (!noisy) {
            ASSERT_EQ(status, Trafo3DComputed) << trial;
            found += std::set<unsigned int>(bad.begin(), bad.end()) == displaced;
            continue;
        }
        // Noise of half the maximum error leaves some sets without four points that agree.
        if (status != Trafo3DComputed)
            continue;
        ++fitted;
        // The fit of the good points, by Eigen.
        Points3d goodMeasured, goodControls;
        for (const KaPoint* p = out.First(); p; p = p->NextConst()) {
            goodMeasured.push_back(measured[p->GetId() - 1]);
            goodControls.push_back(controls[p->GetId() - 1]);
        }
        ASSERT_GE(goodMeasured.size(), 3u) << trial;
        const Eigen::Matrix4d expected = Eigen::umeyama(Columns(goodMeasured), Columns(goodControls), true);
        const Eigen::MatrixXd got = AsEigen(trafo.GetAsMatrix());
        EXPECT_LT(MaxDiff(got.topLeftCorner<3, 3>(), expected.topLeftCorner<3, 3>()), 1e-9) << trial;
        EXPECT_LT(MaxDiff(got.topRightCorner<3, 1>(), expected.topRightCorner<3, 1>()), 1e-6) << trial;
    }
    EXPECT_EQ(found, 100);
    EXPECT_GT(fitted, 80);
}

// Of points sharing an id only the first pairs; a later measured point of that id is transformed as one
// without control.
TEST(KaTrafo3dRobust, RepeatedIdsCountOnce)
{
    Survey survey({0, 0, 0});
    survey.measured.Add(new KaPoint(2, 7, 7, 7));
    survey.controls.Add(new KaPoint(3, 0, 0, 0));
    KaTrafo3d trafo;
    KaPointList out, outliers;
    ASSERT_EQ(trafo.RobustCalcByControlPointsAndTransform(&out, &outliers, nullptr, survey.controls, survey.measured,
                                                          0.001, true, 0, 3, false, 0, 0),
              Trafo3DComputed);
    EXPECT_TRUE(outliers.IsEmpty());
    EXPECT_EQ(Ids(out), (std::vector<unsigned int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50, 2, 60}));
    EXPECT_LT(MaxDiff(XyzOf(*out.Find(2u)), kControls[1]), 1e-6);
    EXPECT_LT(MaxDiff(XyzOf(*out.Last()->PreviousConst()), Station()(Eigen::Vector3d(7, 7, 7))), 1e-6);
}

// Exposes the checks of the robust search.
class RobustChecks : public KaTrafo3d {
public:
    using KaTrafo3d::RobustCalcAndCheckByControlPoints;
    using KaTrafo3d::RobustCheckTransformQuality;
};

TEST(KaTrafo3dRobust, CheckComparesTheMeanAndTheLargestSquaredResidual)
{
    // The identity; residuals are the offsets of the control points.
    RobustChecks trafo;
    const KaPointList box = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(trafo.CalcByControlPoints(&box, &box, 3, false));
    const double worst = std::sqrt(5e-4);
    const struct {
        std::vector<double> offsets; // in x, one per point
        eRobustStatus verdict;
    } cases[] = {
        // mean 2e-4, largest 5e-4
        {{worst, std::sqrt(1.25e-4), std::sqrt(1.25e-4), std::sqrt(1.25e-4), std::sqrt(1.25e-4)}, RobustMeanAndMaxExceed},
        // mean 5e-5, largest 5e-4
        {{worst, 0, 0, 0, 0, 0, 0, 0, 0, 0}, RobustMaxExceeds},
        {{0.005, -0.005, 0.009, 0}, RobustPassed},
    };
    for (const auto& c : cases) {
        Points3d points;
        Points3d controls;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            points.emplace_back(static_cast<double>(i), 2, 3);
            controls.emplace_back(static_cast<double>(i) + c.offsets[i], 2, 3);
        }
        KaPointList list = ListOf(points);
        const KaPointList controlList = ListOf(controls);
        EXPECT_EQ(trafo.RobustCheckTransformQuality(KaTrafo3d::ControlIndex(&controlList), &list, 1e-4), c.verdict);
        EXPECT_NEAR(list.First()->dx, c.offsets[0], 1e-12);
        EXPECT_EQ(trafo.GetWorstPoint(), c.offsets[0] == worst ? list.First() : list.Find(3u));
    }
    KaPointList two = ListOf({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(trafo.RobustCalcAndCheckByControlPoints(KaTrafo3d::ControlIndex(&two), &two, 1, 3), RobustFitFailed);
}

TEST(KaGenerateRandomIndex, SubsetsOfDistinctAscendingIndices)
{
    KaRandom15 random;
    const KaGenerateRandomIndex all(4, 4, random);
    EXPECT_EQ(all.GetIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(all.GetSubsetCount(), 2);
    EXPECT_TRUE(KaGenerateRandomIndex(0, 7, random).GetIndices().empty());
    EXPECT_TRUE(KaGenerateRandomIndex(3, 0, random).GetIndices().empty());
    EXPECT_EQ(KaGenerateRandomIndex(2, 4, random).GetSubsetCount(), 7);
    EXPECT_EQ(KaGenerateRandomIndex(3, 10, random).GetSubsetCount(), 121);
    const KaGenerateRandomIndex more(6, 3, random);
    EXPECT_EQ(more.GetIndices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(more.GetSubsetCount(), 0);

    // All but one of a thousand: the draw ends.
    const KaGenerateRandomIndex large(999, 1000, random);
    const std::vector<std::uint32_t>& indices = large.GetIndices();
    ASSERT_EQ(indices.size(), 999u);
    EXPECT_TRUE(std::adjacent_find(indices.begin(), indices.end(), std::greater_equal<>()) == indices.end());
    EXPECT_LT(indices.back(), 1000u);
}

TEST(KaGenerateRandomIndex, LaterDrawsAvoidEarlierSubsets)
{
    // 10 subsets of 2 of 5: the first nine draws (up to 0.8 of 11) are all different.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        KaRandom15 random(seed);
        KaGenerateRandomIndex draw(2, 5, random);
        std::set<std::vector<std::uint32_t>> seen{draw.GetIndices()};
        for (int i = 1; i < 9; ++i) {
            draw.Next();
            EXPECT_TRUE(seen.insert(draw.GetIndices()).second) << seed << " draw " << i;
        }
    }
}

// Every index is equally likely, the edges of the range as much as its middle.
TEST(KaGenerateRandomIndex, IndicesAreUniform)
{
    KaRandom15 random(3);
    std::vector<int> hits(10);
    for (int i = 0; i < 10000; ++i)
        ++hits[KaGenerateRandomIndex(1, 10, random).GetIndices().front()];
    for (int h : hits) {
        EXPECT_GT(h, 880);
        EXPECT_LT(h, 1120);
    }
}

} // namespace
} // namespace trafo_3d_robust_test
