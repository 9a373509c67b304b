// The 3D similarity transformation: the closed-form fit to control points and the transforms of lists.

#include "core/geometry/KaIdTable.h"
#include "core/geometry/KaTrafo3d.h"

#include "tests/core/geometry/SimilarityPoints.h"
#include "tests/core/objects/EventLog.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The eight corners of a box, not in one plane.
const Points3d kCorners = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 2}, {4, 0, 2}, {4, 3, 2}, {0, 3, 2}};

// Rotation by 90° about z, scale 2, shift (5, 7, 9).
Similarity QuarterTurn()
{
    // Eigen fills the matrix row by row, so x turns to y and y to −x. For example (1, 2, 3) turns
    // to (−2, 1, 3), doubles to (−4, 2, 6) and is shifted to (1, 9, 15).
    Similarity t;
    t.R << 0, -1, 0, 1, 0, 0, 0, 0, 1;
    t.s = 2;
    t.t = {5, 7, 9};
    return t;
}

// A fitted transformation, 4 × 4.
Eigen::Matrix4d MatrixOf(const KaTrafo3d& trafo)
{
    return AsEigen(trafo.GetAsMatrix());
}

// Not symmetric: b is the reference. With a shift of 1000 in b, an error of 1e-7 counts as 1e-10;
// the floor of 1 avoids dividing by almost nothing when all entries are small.
double RelativeDiff(const Eigen::Matrix4d& a, const Eigen::Matrix4d& b)
{
    return MaxDiff(a, b) / std::max(1.0, b.cwiseAbs().maxCoeff());
}

// A trafo fitted to QuarterTurn.
KaTrafo3d QuarterTurnTrafo()
{
    KaTrafo3d trafo;
    const KaPointList source = ListOf(kCorners);
    const KaPointList controls = ListOf(QuarterTurn()(kCorners));
    // Control points come first and measured points second; swapped, the fit would be the inverse.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(trafo.CalcByControlPoints(&controls, &source, 3, false));
    return trafo;
}

TEST(KaTrafo3dFit, RecoversAKnownSimilarity)
{
    const KaPointList source = ListOf(kCorners);
    const KaPointList controls = ListOf(QuarterTurn()(kCorners));
    KaTrafo3d trafo;
    ASSERT_TRUE(trafo.CalcByControlPoints(&controls, &source, 3, false));
    EXPECT_EQ(trafo.GetStatus(), Trafo3DComputed);
    EXPECT_EQ(trafo.GetUsed(), 8);
    EXPECT_NEAR(trafo.GetScale(), 2.0, 1e-9);
    EXPECT_LT(MaxDiff(AsEigen(trafo.GetR()), Eigen::MatrixXd(QuarterTurn().R)), 1e-9);

    KaPointList out;
    // Given the controls, Transform writes control minus transformed point into dx, dy and dz, so
    // an exact fit leaves only rounding there.
    ASSERT_TRUE(trafo.Transform(out, source, &controls, false));
    ASSERT_EQ(out.Count(), 8);
    for (const KaPoint* p = out.First(); p; p = p->NextConst()) {
        EXPECT_LT(std::abs(p->dx) + std::abs(p->dy) + std::abs(p->dz), 1e-8) << p->GetId();
        EXPECT_TRUE(p->IsFlagSet(KaTrafo3d::kFlagTransformed));
    }
    EXPECT_LT(trafo.GetRmsX() + trafo.GetRmsY() + trafo.GetRmsZ(), 1e-8);
}

TEST(KaTrafo3dFit, IdenticalListsGiveTheIdentityAboutTheCentroid)
{
    const KaPointList points = ListOf(kCorners);
    KaTrafo3d trafo;
    ASSERT_TRUE(trafo.CalcByControlPoints(&points, &points, 4, false));
    EXPECT_LT(MaxDiff(AsEigen(trafo.GetR()), Eigen::MatrixXd(Eigen::Matrix3d::Identity())), 1e-12);
    EXPECT_NEAR(trafo.GetScale(), 1.0, 1e-12);
    // The rotation and scale act between two centroids, T1 and T2. With the same box in both
    // lists, both are the mean of its corners, (2, 1.5, 1).
    EXPECT_LT(MaxDiff(AsEigen(trafo.GetT1()), Eigen::Vector3d(2, 1.5, 1)), 1e-12);
    EXPECT_LT(MaxDiff(AsEigen(trafo.GetT2()), Eigen::Vector3d(2, 1.5, 1)), 1e-12);
}

// Control points in one plane, the common case of a building survey (a floor, a wall): the rotation must
// be a proper one, so that points off that plane are transformed right.
TEST(KaTrafo3dFit, CoplanarControlsTransformPointsOffTheirPlane)
{
    RandomGeometry random(21);
    Similarity truth;
    truth.R = Rotation(1.1, {0.3, -0.8, 0.5});
    truth.s = 1.3;
    // Doubles near 5300000 are about 1e-9 apart, so the bounds of 1e-6 below leave room for
    // rounding but not for a wrong rotation.
    truth.t = {4500000, 5300000, 210};
    const struct {
        const char* name;
        Points3d source;
    } cases[] = {
        {"three points", {{0, 0, 0}, {5, 0, 0}, {1, 4, 0}}},
        {"floor", {{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {0, 6, 0}, {3, 2, 0}, {5, 4, 0}}},
        {"wall", {{0, 0, 0}, {6, 6, 0}, {0, 0, 3}, {6, 6, 3}, {2, 2, 1.5}}},
        {"rotation about the plane's normal", {{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {0, 6, 0}}},
    };
    for (const auto& c : cases) {
        Similarity t = truth;
        // The turn is about z only, so the planes of source and controls stay parallel.
        if (std::string(c.name) == "rotation about the plane's normal")
            t.R = Rotation(0.7, {0, 0, 1});
        const KaPointList source = ListOf(c.source);
        const KaPointList controls = ListOf(t(c.source));
        KaTrafo3d trafo;
        ASSERT_TRUE(trafo.CalcByControlPoints(&controls, &source, 3, false)) << c.name;
        // A mirror image through the control plane fits coplanar controls just as well; only the
        // determinant and the points off the plane reveal it. Mirrored, (1, 2, 5) over the floor
        // would land where (1, 2, −5) belongs, 10 · 1.3 = 13 away.
        EXPECT_NEAR(AsEigen(trafo.GetR()).determinant(), 1.0, 1e-9) << c.name;
        KaPointList offPlane = ListOf({{1, 2, 5}, {-3, 7, -4}}, 100);
        ASSERT_TRUE(trafo.InPlaceTransform(&offPlane));
        EXPECT_LT(MaxDiff(XyzOf(*offPlane.First()), t(Eigen::Vector3d(1, 2, 5))), 1e-6) << c.name;
        EXPECT_LT(MaxDiff(XyzOf(*offPlane.Last()), t(Eigen::Vector3d(-3, 7, -4))), 1e-6) << c.name;
    }
}

// Umeyama's SVD solution is the independent oracle, with and without scale, on general, coplanar and
// three-point sets with noise on the controls.
TEST(KaTrafo3dFit, AgreesWithUmeyama)
{
    enum Shape { General, Tilted, Floor, Three };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomGeometry random(seed);
        const auto shape = static_cast<Shape>(seed % 4);
        // Shapes repeat every 4 seeds and the fixed scale every 5, so the 40 seeds give each shape
        // a fixed scale twice, for instance General at seeds 20 and 40.
        const bool withScale = seed % 5 != 0;
        const Eigen::Matrix3d plane = Rotation(random.Value(-3, 3), random.UnitVector());
        Points3d source;
        const int count = shape == Three ? 3 : 5 + static_cast<int>(random.Value(0, 20));
        for (int i = 0; i < count; ++i) {
            Eigen::Vector3d p = random.Vector(30);
            if (shape != General)
                p.z() = 0;
            // The sum is an unevaluated Eigen expression; the explicit Vector3d gives both
            // branches of the conditional one type.
            source.push_back(shape == Tilted ? Eigen::Vector3d(plane * p + Eigen::Vector3d(100, 200, 30)) : p);
        }
        Similarity t;
        t.R = Rotation(random.Value(-3, 3), random.UnitVector());
        t.s = withScale ? random.Value(0.5, 3) : 1;
        t.t = random.Vector(1000);
        Points3d control = t(source);
        // Noise is added after the transformation, so that no similarity fits exactly and both
        // methods must reach the same least-squares minimum.
        for (Eigen::Vector3d& c : control)
            c += random.Vector(0.005);

        const KaPointList sourceList = ListOf(source);
        const KaPointList controlList = ListOf(control);
        KaTrafo3d trafo;
        ASSERT_TRUE(trafo.CalcByControlPoints(&controlList, &sourceList, 3, !withScale)) << seed;
        // The conventions are opposite: umeyama takes the source first and a flag that frees the
        // scale, the fit takes the controls first and a flag that holds the scale at 1.
        const Eigen::Matrix4d expected = Eigen::umeyama(Columns(source), Columns(control), withScale);
        EXPECT_LT(RelativeDiff(MatrixOf(trafo), expected), 1e-9) << "seed " << seed << " shape " << shape;
        if (!withScale) {
            EXPECT_EQ(trafo.GetScale(), 1.0);
        }
    }
}

// A failed fit replaces the status and the number of pairs but keeps the earlier matrix. Callers
// must look at the result or the status, because the matrix does not show the failure.
TEST(KaTrafo3dFit, FailuresLeaveTheTransformationAsItWas)
{
    // The first seven corners with x negated. All distances agree, yet no rotation takes one set
    // to the other, so the fit refuses instead of giving a mirrored matrix.
    const Points3d mirrored = {{0, 0, 0}, {-4, 0, 0}, {-4, 3, 0}, {0, 3, 0}, {0, 0, 2}, {-4, 0, 2}, {-4, 3, 2}};
    const struct {
        const char* name;
        Points3d source;
        Points3d controls;
        int minimum;
        eTrafo3DStatus status;
        int used;
    } cases[] = {
        {"fewer than the minimum", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         5, Trafo3DTooFewPoints, 4},
        {"all at one position", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         3, Trafo3DDegenerate, 4},
        {"on one line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}},
         3, Trafo3DDegenerate, 4},
        {"a reflection", {kCorners.begin(), kCorners.begin() + 7}, mirrored, 3, Trafo3DDegenerate, 7},
        {"nothing matched", {{0, 0, 0}}, {}, 0, Trafo3DDegenerate, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a good fit so that there is a matrix to keep; it is compared
        // without a tolerance.
        KaTrafo3d trafo = QuarterTurnTrafo();
        const Eigen::Matrix4d before = MatrixOf(trafo);
        const KaPointList source = ListOf(c.source);
        const KaPointList controls = ListOf(c.controls);
        EXPECT_FALSE(trafo.CalcByControlPoints(&controls, &source, c.minimum, false)) << c.name;
        EXPECT_EQ(trafo.GetStatus(), c.status) << c.name;
        EXPECT_EQ(trafo.GetUsed(), c.used) << c.name;
        EXPECT_EQ(MatrixOf(trafo), before) << c.name;
    }
    // A null source counts as too few points even with a minimum of 0. The case with nothing
    // matched passes that minimum and ends as degenerate.
    KaTrafo3d trafo = QuarterTurnTrafo();
    const KaPointList controls = ListOf(kCorners);
    EXPECT_FALSE(trafo.CalcByControlPoints(&controls, nullptr, 0, false));
    EXPECT_EQ(trafo.GetStatus(), Trafo3DTooFewPoints);
}

// Of points sharing an id only the first pairs, in either list.
TEST(KaTrafo3dFit, RepeatedIdsCountOnce)
{
    const Similarity t = QuarterTurn();
    KaPointList source = ListOf(kCorners);
    KaPointList controls = ListOf(t(kCorners));
    source.Add(new KaPoint(3, 100, 100, 100));
    controls.Add(new KaPoint(5, -100, 50, 0));
    KaTrafo3d trafo;
    ASSERT_TRUE(trafo.CalcByControlPoints(&controls, &source, 3, false));
    EXPECT_EQ(trafo.GetUsed(), 8);
    EXPECT_LT(RelativeDiff(MatrixOf(trafo), t.Matrix()), 1e-12);
}

TEST(KaTrafo3d, CalcScaleAndCommonIds)
{
    // Coinciding points have no distance to divide by and give 1e-10. Otherwise the result is the
    // wanted distance over the present one: (0, 0, 0) to (3, 4, 0) is 5, and 10 / 5 = 2.
    EXPECT_EQ(KaTrafo3d::CalcScale(KaVector(1, 2, 3), KaVector(1, 2, 3), 5), 1e-10);
    EXPECT_DOUBLE_EQ(KaTrafo3d::CalcScale(KaVector(0, 0, 0), KaVector(3, 4, 0), 10), 2);

    const KaPointList a = ListOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 10);
    KaPointList b = ListOf({{0, 0, 0}, {0, 0, 0}}, 11);
    b.Add(new KaPoint(5));
    b.Add(new KaPoint(10));
    KaIdTable ids;
    ids.Add(99);
    // The table is emptied first, so 99 is gone. The ids follow the order of the second list, and
    // 5 is dropped because the first list lacks it.
    KaTrafo3d::GetCommonIds(ids, &a, &b);
    ASSERT_EQ(ids.Size(), 3);
    EXPECT_EQ(ids[0], 11u);
    EXPECT_EQ(ids[1], 12u);
    EXPECT_EQ(ids[2], 10u);
}

TEST(KaTrafo3d, UnvectBuildsTheFrameOrRefuses)
{
    KaMatrix frame(3, 3);
    // The first point is the origin. The second lies (0, 3, 0) from it, which gives u = y. The
    // third lies (−3, 2, 0) from it; without its part along u, −x is left for v, and w = u × v.
    ASSERT_TRUE(KaTrafo3d::unvect(KaVector(1, 1, 1), KaVector(1, 4, 1), KaVector(-2, 3, 1), &frame));
    Eigen::Matrix3d expected;
    expected << 0, -1, 0, 1, 0, 0, 0, 0, 1; // u = y, v = −x, w = z as columns
    EXPECT_LT(MaxDiff(AsEigen(frame), Eigen::MatrixXd(expected)), 1e-15);

    // In the last case the offsets from the origin are (1, 2, 3) and (2, 4, 6). They are parallel,
    // so nothing is left for v.
    const struct {
        const char* name;
        KaVector p1, p2;
    } degenerate[] = {
        {"axis point on the origin", KaVector(1, 1, 1), KaVector(2, 3, 4)},
        {"plane point on the origin", KaVector(2, 3, 4), KaVector(1, 1, 1)},
        {"plane point on the axis", KaVector(2, 3, 4), KaVector(3, 5, 7)},
    };
    for (const auto& c : degenerate) {
        KaMatrix unchanged(3, 3);
        // Starting from the identity makes a partial write visible when the frame is refused.
        unchanged.SetIdent();
        EXPECT_FALSE(KaTrafo3d::unvect(KaVector(1, 1, 1), c.p1, c.p2, &unchanged)) << c.name;
        EXPECT_TRUE(unchanged.IsIdent()) << c.name;
    }
}

KaTrafo3d::ControlIndex ControlIndexOf(const KaPointList& controls)
{
    return KaTrafo3d::ControlIndex(&controls);
}

// Five points transformed by the identity; points 2 and 4 have control points, 9 is a control point
// without a measured point.
class KaTrafo3dTransform : public ::testing::Test {
protected:
    void SetUp() override
    {
        const KaPointList box = ListOf(kCorners);
        // A failed ASSERT here keeps the test body from running with an unfitted trafo. Under the
        // identity, residuals are control minus measured: 0.3 in x for point 2, 0.4 in y for point
        // 4.
        ASSERT_TRUE(trafo.CalcByControlPoints(&box, &box, 3, false));
        in = ListOf({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
        controls.Add(new KaPoint(2, 2.3, 0, 0));
        controls.Add(new KaPoint(4, 4, 0.4, 0, KaPoint::kControlY));
        controls.Add(new KaPoint(9, 9, 9, 9));
    }

    KaTrafo3d trafo;
    KaPointList in;
    KaPointList controls;
};

TEST_F(KaTrafo3dTransform, ResidualsControlFlagsAndUnmatchedControls)
{
    KaPointList out;
    out.Add(new KaPoint(77));
    ASSERT_TRUE(trafo.Transform(out, in, &controls, false));
    // An unsorted call leaves notification off and the caller turns it on again; the sorted call
    // in the next test ends with it on.
    EXPECT_FALSE(out.IsNotifyEnabled());
    out.SetNotify(true);

    ASSERT_EQ(out.Count(), 6);
    const KaPoint* p2 = out.Find(2u);
    const KaPoint* p4 = out.Find(4u);
    EXPECT_NEAR(p2->x, 2, 1e-12);
    EXPECT_NEAR(p2->dx, 0.3, 1e-12);
    // The control point fixes y: the point takes it, and dy is still the residual before.
    EXPECT_EQ(p4->y, 0.4);
    EXPECT_NEAR(p4->dy, 0.4, 1e-12);
    EXPECT_EQ(out.Find(3u)->dx, 0.0);
    EXPECT_TRUE(out.Find(3u)->IsFlagSet(KaTrafo3d::kFlagTransformed));
    EXPECT_EQ(out.Last()->GetId(), 9u);
    EXPECT_EQ(out.Last()->x, 9);
    EXPECT_FALSE(out.Last()->IsFlagSet(KaTrafo3d::kFlagTransformed));
    EXPECT_EQ(out.Find(77u), nullptr);

    // The sums of the two control points are divided by all five transformed points.
    EXPECT_EQ(trafo.GetPointCount(), 5);
    EXPECT_NEAR(trafo.GetRmsX(), std::sqrt(0.09 / 5), 1e-12);
    EXPECT_NEAR(trafo.GetRmsY(), std::sqrt(0.16 / 5), 1e-12);
    EXPECT_NEAR(trafo.GetRmsZ(), 0, 1e-12);
    // Point 4 with 0.4 exceeds point 2 with 0.3. The pointer leads into the output list, so it is
    // usable only while that list keeps the point.
    EXPECT_EQ(trafo.GetWorstPoint(), p4);
}

TEST_F(KaTrafo3dTransform, SortedOutputKeepsTheFirstOfAnIdAndAValidWorstPoint)
{
    // A later point 4, far from its control point, would be the worst point; the sort deletes it.
    in.Add(new KaPoint(4, 7, 7, 7));
    in.Add(new KaPoint(1, 1, 1, 1));
    KaPointList out;
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&out);
    ASSERT_TRUE(trafo.Transform(out, in, &controls, true));

    EXPECT_TRUE(out.IsNotifyEnabled());
    // One event for emptying the list, one for the sorted result.
    EXPECT_EQ(log, (Log{"changed -", "changed -"}));
    std::vector<unsigned int> ids;
    for (const KaPoint* p = out.First(); p; p = p->NextConst())
        ids.push_back(p->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 2, 3, 4, 5, 9}));
    EXPECT_NEAR(out.Find(4u)->x, 4, 1e-12);
    // The worst point must be taken from those that survive the sort; a pointer to the deleted
    // point would dangle.
    EXPECT_TRUE(out.IsPtrInList(trafo.GetWorstPoint()));
    EXPECT_EQ(trafo.GetWorstPoint(), out.Find(4u));
    recorder.RemoveFromNotifyParent();
}

TEST_F(KaTrafo3dTransform, GoodAndBadByTheMaximumErrorWithBlending)
{
    // The weight moves a good point towards its control and is limited to 0 to 1: 2 + 0.5 · 0.3 =
    // 2.15, while 3 acts as 1 and −1 as 0.
    const struct {
        double weight;
        double x2; // point 2, control at 2.3
    } cases[] = {{0.5, 2.15}, {3, 2.3}, {-1, 2}};
    for (const auto& c : cases) {
        // Each round needs its own copy, since Transform empties the measured list. The control
        // flag set on the first point must not reach the result.
        KaPointList measured = in;
        measured.First()->SetControlFlags(KaPoint::kControlZ);
        KaPointList good, bad, badControls;
        // With a maximum error of 0.35, point 2 (0.3) is good and point 4 (0.4) is bad; points
        // without a control are good. The unmatched control 9 enters none of the lists.
        ASSERT_TRUE(trafo.Transform(&good, &bad, &badControls, &measured, 0.35, ControlIndexOf(controls), c.weight));
        EXPECT_TRUE(measured.IsEmpty());
        ASSERT_EQ(good.Count(), 4) << c.weight;
        ASSERT_EQ(bad.Count(), 1) << c.weight;
        EXPECT_NEAR(good.Find(2u)->x, c.x2, 1e-12) << c.weight;
        EXPECT_NEAR(good.Find(2u)->dx, 0.3, 1e-12);
        EXPECT_EQ(good.First()->GetControlFlags(), 0);

        // Point 4 is 0.4 from its control point, beyond 0.35.
        const KaPoint* p4 = bad.First();
        EXPECT_EQ(p4->GetId(), 4u);
        EXPECT_TRUE(p4->IsFlagSet(KaTrafo3d::kFlagOutlier | KaTrafo3d::kFlagTransformed));
        EXPECT_EQ(p4->GetControlFlags(), KaPoint::kControlY);
        // A fixed coordinate is taken from the control whatever the weight, even for an outlier.
        EXPECT_EQ(p4->y, 0.4);
        ASSERT_EQ(badControls.Count(), 1);
        EXPECT_EQ(badControls.First()->GetId(), 4u);

        // Only good points enter the statistics: √(0.09 / 4) = 0.15 in x, and nothing of point 4
        // in y. The worst point may still be a bad one.
        EXPECT_EQ(trafo.GetPointCount(), 4);
        EXPECT_NEAR(trafo.GetRmsX(), std::sqrt(0.09 / 4), 1e-12);
        EXPECT_NEAR(trafo.GetRmsY(), 0, 1e-12);
        EXPECT_EQ(trafo.GetWorstPoint(), p4);
    }
    KaPointList good;
    // Without a list for bad points the call fails before it takes anything out of the measured
    // list.
    EXPECT_FALSE(trafo.Transform(&good, nullptr, nullptr, &in, 1, ControlIndexOf(controls), 0));
    EXPECT_EQ(in.Count(), 5);
}

TEST(KaTrafo3d, InPlaceTransformTurnsResidualsAndVValues)
{
    const KaTrafo3d trafo = QuarterTurnTrafo();
    KaPointList list;
    KaPoint* p = list.Add(new KaPoint(1, 1, 2, 3, KaPoint::kControlX));
    // The extra bit 1 must survive while the two state flags are cleared.
    p->SetFlag(KaTrafo3d::kFlagTransformed | KaTrafo3d::kFlagOutlier | 1);
    p->dx = 0.1;
    p->dz = 0.2;
    p->vx = 0.5f;
    p->vy = 0.25f;
    KaTrafo3d copy = trafo;
    ASSERT_TRUE(copy.InPlaceTransform(&list));
    EXPECT_LT(MaxDiff(XyzOf(*p), QuarterTurn()(Eigen::Vector3d(1, 2, 3))), 1e-9);
    EXPECT_EQ(p->GetFlag(), 1);
    EXPECT_EQ(p->GetControlFlags(), 0);
    // Residuals turn with R, v-values with R / scale.
    EXPECT_NEAR(p->dx, 0, 1e-12);
    // The residual (0.1, 0, 0.2) turns to (0, 0.1, 0.2) at its old length; the v-values (0.5,
    // 0.25) turn to (−0.25, 0.5) and are halved by the scale of 2.
    EXPECT_NEAR(p->dy, 0.1, 1e-12);
    EXPECT_NEAR(p->dz, 0.2, 1e-12);
    EXPECT_NEAR(p->vx, -0.125f, 1e-6);
    EXPECT_NEAR(p->vy, 0.25f, 1e-6);
    EXPECT_FALSE(copy.InPlaceTransform(nullptr));
}

} // namespace
