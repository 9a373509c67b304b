// Triangles: ray intersection, triangle intersection and the PLY file.

#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaTriTriIntersect.h"
#include "core/geometry/KaTrinagle3d.h"
#include "core/geometry/KaTrinagle3d_uvn.h"
#include "core/util/KaCLocale.h"
#include "tests/core/geometry/EigenOracle.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Triangle = std::array<Eigen::Vector3d, 3>;

KaTrinagle3d ToTriangle(const Triangle& t) { return {ToPoint(t[0]), ToPoint(t[1]), ToPoint(t[2])}; }

TEST(KaTrinagle3d, RayIntersection)
{
    const KaTrinagle3d triangle(KaPoint3d(0, 0, 0), KaPoint3d(1, 0, 0), KaPoint3d(0, 1, 0));
    // This point and t = −1 are values that no case produces, so they show which outputs a call
    // writes. Rays behind, in or parallel to the plane write neither; a ray passing beside the
    // triangle writes the point but not t, so only the result tells a hit.
    const KaPoint3d untouched(9, 9, 9);
    const struct {
        const char* name;
        KaPoint3d start;
        KaVector3d direction;
        int result;
        KaPoint3d point;
        double t;
    } cases[] = {
        {"hit", {0.25, 0.25, 1}, {0, 0, -1}, KaTrinagle3d::IntersectPoint, {0.25, 0.25, 0}, 1},
        // t runs along the unit direction.
        {"hit from below, slanted", {0.5, 0, -2}, {-0.25, 0.5, 2}, KaTrinagle3d::IntersectPoint, {0.25, 0.5, 0},
         std::sqrt(4.3125)},
        {"on a corner", {1, 0, 3}, {0, 0, -1}, KaTrinagle3d::IntersectPoint, {1, 0, 0}, 3},
        {"behind the start", {0.25, 0.25, 1}, {0, 0, 1}, KaTrinagle3d::IntersectNone, untouched, -1},
        {"in the plane", {-1, 0.25, 0}, {1, 0, 0}, KaTrinagle3d::IntersectInPlane, untouched, -1},
        {"parallel above", {-1, 0.25, 1}, {1, 0, 0}, KaTrinagle3d::IntersectNone, untouched, -1},
        // The plane is met outside the triangle: the point is written all the same.
        {"beside", {0.75, 0.75, 1}, {0, 0, -1}, KaTrinagle3d::IntersectNone, {0.75, 0.75, 0}, -1},
        {"beside, negative s", {-0.5, 0.5, 1}, {0, 0, -1}, KaTrinagle3d::IntersectNone, {-0.5, 0.5, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slanted direction has length √4.3125 ≈ 2.08 and meets the plane after exactly one
        // such step, so t is that distance and not 1.
        const KaLine3d ray(c.start, c.direction);
        KaPoint3d point = untouched;
        double t = -1;
        EXPECT_EQ(triangle.Intersect(ray, point, &t), c.result);
        EXPECT_LT(MaxDiff(ToEigen(point), ToEigen(c.point)), 1e-12);
        EXPECT_EQ(point[3], 1.0);
        EXPECT_NEAR(t, c.t, 1e-12);
        KaPoint3d again;
        // Built from the same triangle, this class must give the same result. A null t means that
        // the distance is not wanted.
        EXPECT_EQ(KaTrinagle3d_uvn(triangle).Intersect(ray, again, nullptr), c.result);
    }

    // Collinear corners span no plane; this has its own result code and leaves the point alone.
    const KaTrinagle3d line(KaPoint3d(0, 0, 0), KaPoint3d(1, 1, 1), KaPoint3d(3, 3, 3));
    KaPoint3d point = untouched;
    EXPECT_EQ(line.Intersect(KaLine3d(KaPoint3d(1, 0, 0), KaVector3d(0, 1, 0)), point, nullptr),
              KaTrinagle3d::IntersectDegenerate);
    EXPECT_EQ(ToEigen(point), ToEigen(untouched));
    EXPECT_TRUE(KaTrinagle3d_uvn(line).IsDegenerate());
    EXPECT_FALSE(KaTrinagle3d_uvn(triangle).IsDegenerate());
}

TEST(KaTrinagle3d, RandomRaysAgainstABarycentricSolution)
{
    RandomGeometry random(2112);
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        const Triangle t = {random.Vector(), random.Vector(), random.Vector()};
        const Eigen::Vector3d start = random.Vector(20);
        // Aimed at the triangle's plane near the triangle, from either side.
        const Eigen::Vector3d aim =
            t[0] + random.Value(-0.3, 1.3) * (t[1] - t[0]) + random.Value(-0.3, 1.3) * (t[2] - t[0]);
        // Every fourth ray points away from its aim, so the plane lies behind the start and r
        // comes out negative. The factors from −0.3 to 1.3 also put some aims outside the
        // triangle.
        const Eigen::Vector3d direction = (i % 4 == 0 ? start - aim : aim - start).normalized();
        // start + r·direction = t0 + s·(t1 - t0) + q·(t2 - t0).
        Eigen::Matrix3d a;
        // With r · direction moved to the left side, the three columns multiply s, q and r, and
        // start − t0 remains on the right.
        a << t[1] - t[0], t[2] - t[0], -direction;
        const Eigen::Vector3d x = a.colPivHouseholderQr().solve(start - t[0]);
        const double s = x(0), q = x(1), r = x(2);
        const double margin = 1e-6;
        // Rays nearly parallel to the plane, very thin triangles and points within the margin of
        // an edge are left out, since rounding could decide them differently in the two methods.
        if (std::fabs(a.determinant()) < 1e-3 || std::fabs(r) < margin || std::fabs(s) < margin
            || std::fabs(q) < margin || std::fabs(s + q - 1) < margin)
            continue;
        const bool hit = r > 0 && s > 0 && q > 0 && s + q < 1;
        KaPoint3d point;
        double distance = 0;
        const int result = ToTriangle(t).Intersect(KaLine3d(ToPoint(start), ToVector(direction)), point, &distance);
        ASSERT_EQ(result, hit ? KaTrinagle3d::IntersectPoint : KaTrinagle3d::IntersectNone) << i;
        if (hit) {
            EXPECT_LT(MaxDiff(ToEigen(point), start + r * direction), 1e-9);
            EXPECT_NEAR(distance, r, 1e-9);
            ++hits;
        }
    }
    // Guards against a pass in which nearly all rays missed or were skipped.
    EXPECT_GT(hits, 50);
}

TEST(KaTrinagle3d, TriangleIntersectionCases)
{
    // The base fills z = 0 up to the line x + y = 4. The triangle standing up through an edge cuts
    // z = 0 from (2, −1, 0) to (2, 0, 0) and so just touches that edge; the coplanar one apart
    // begins at x + y = 6.
    const Triangle base = {Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(4, 0, 0), Eigen::Vector3d(0, 4, 0)};
    const struct {
        const char* name;
        Triangle other;
        bool meet;
    } cases[] = {
        {"piercing", {{{1, 1, -1}, {1, 1, 1}, {2, 0.5, 1}}}, true},
        {"above", {{{1, 1, 1}, {2, 1, 1}, {1, 2, 2}}}, false},
        {"plane crossed beside it", {{{5, 5, -1}, {6, 5, 1}, {5, 6, 1}}}, false},
        {"corner on the face", {{{1, 1, 0}, {1, 1, 2}, {2, 1, 2}}}, true},
        {"edge on the face", {{{1, 1, 0}, {2, 1, 0}, {1, 1, 2}}}, true},
        {"corner touching a corner", {{{4, 0, 0}, {5, 0, 1}, {5, 1, 1}}}, true},
        {"standing up through an edge", {{{2, -1, -1}, {2, 1, 1}, {2, -1, 1}}}, true},
        {"coplanar, overlapping", {{{1, 1, 0}, {5, 1, 0}, {1, 5, 0}}}, true},
        {"coplanar, inside", {{{0.5, 0.5, 0}, {1, 0.5, 0}, {0.5, 1, 0}}}, true},
        {"coplanar, around", {{{-1, -1, 0}, {10, -1, 0}, {-1, 10, 0}}}, true},
        {"coplanar, apart", {{{3, 3, 0}, {5, 3, 0}, {3, 5, 0}}}, false},
        {"coplanar, sharing an edge", {{{4, 0, 0}, {0, 4, 0}, {4, 4, 0}}}, true},
        {"parallel plane", {{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must not depend on which triangle comes first or on the corner at which the
        // other one starts, hence the swapped and the turned call.
        EXPECT_EQ(ToTriangle(base).Intersect(ToTriangle(c.other)) != 0, c.meet);
        EXPECT_EQ(ToTriangle(c.other).Intersect(ToTriangle(base)) != 0, c.meet);
        const Triangle turned = {c.other[1], c.other[2], c.other[0]};
        EXPECT_EQ(ToTriangle(base).Intersect(ToTriangle(turned)) != 0, c.meet);
    }
}

// The closed segment from a to b crosses the triangle.
bool SegmentCrosses(const Eigen::Vector3d& a, const Eigen::Vector3d& b, const Triangle& t)
{
    // Solves a + k · (b − a) = t0 + s · (t1 − t0) + q · (t2 − t0), with the k term moved to the
    // left as a − b. The bounds include edges and end points. A segment parallel to the plane
    // makes the matrix singular, so the answer counts only in general position.
    Eigen::Matrix3d m;
    m << t[1] - t[0], t[2] - t[0], a - b;
    const Eigen::Vector3d x = m.colPivHouseholderQr().solve(a - t[0]);
    return x(0) >= 0 && x(1) >= 0 && x(0) + x(1) <= 1 && x(2) >= 0 && x(2) <= 1;
}

TEST(KaTrinagle3d, RandomTrianglesMeetWhereAnEdgeCrossesTheOther)
{
    RandomGeometry random(1997);
    int meetings = 0;
    for (int i = 0; i < 2000; ++i) {
        const Triangle a = {random.Vector(1), random.Vector(1), random.Vector(1)};
        const Triangle b = {random.Vector(1), random.Vector(1), random.Vector(1)};
        bool crosses = false;
        // Triangles in different planes meet in a segment, and each of its ends lies where an edge
        // of one passes through the other. Three edges each way therefore decide it; (e + 1) % 3
        // leads from the third corner back to the first.
        for (int e = 0; e < 3; ++e) {
            crosses = crosses || SegmentCrosses(a[e], a[(e + 1) % 3], b) || SegmentCrosses(b[e], b[(e + 1) % 3], a);
        }
        const double v0[3] = {a[0].x(), a[0].y(), a[0].z()}, v1[3] = {a[1].x(), a[1].y(), a[1].z()},
                     v2[3] = {a[2].x(), a[2].y(), a[2].z()};
        const double u0[3] = {b[0].x(), b[0].y(), b[0].z()}, u1[3] = {b[1].x(), b[1].y(), b[1].z()},
                     u2[3] = {b[2].x(), b[2].y(), b[2].z()};
        ASSERT_EQ(tri_tri_intersect(v0, v1, v2, u0, u1, u2) != 0, crosses) << i;
        if (crosses)
            ++meetings;
    }
    // Between a tenth and nine tenths of the 2000 pairs must meet, so that both answers are really
    // exercised.
    EXPECT_GT(meetings, 200);
    EXPECT_LT(meetings, 1800);
}

// Corners closer to the other triangle's plane than 1e-6 m touch it, whatever the triangles' size: a
// triangle standing on its corner above (or below) the middle of a flat one, and one flat above it.
TEST(KaTrinagle3d, TouchingIsDecidedInMetresWhateverTheSize)
{
    // A tolerance relative to the size would fail here: 5e-4 is 5 % of a 0.01 m triangle and 1e-5
    // only a ten-millionth of a 100 m one, yet both count as apart. A negative gap pushes the
    // corner through the face.
    const struct {
        double size; // metres
        double gap;  // of the standing corner, resp. the flat triangle, above the base
        bool meet;
    } cases[] = {
        {0.01, 5e-4, false}, {0.01, 5e-3, false}, {0.01, 5e-7, true},  {0.01, -5e-4, true},
        {100, 1e-7, true},   {100, -1e-7, true},  {100, 1e-5, false},  {1, 2e-6, false},
        {1, 5e-7, true},
    };
    const auto meet = [](const Triangle& a, const Triangle& b) {
        const double v0[3] = {a[0].x(), a[0].y(), a[0].z()}, v1[3] = {a[1].x(), a[1].y(), a[1].z()},
                     v2[3] = {a[2].x(), a[2].y(), a[2].z()};
        const double u0[3] = {b[0].x(), b[0].y(), b[0].z()}, u1[3] = {b[1].x(), b[1].y(), b[1].z()},
                     u2[3] = {b[2].x(), b[2].y(), b[2].z()};
        return tri_tri_intersect(v0, v1, v2, u0, u1, u2) != 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " m triangles " << c.gap << " m apart");
        const double l = c.size;
        const Triangle base = {Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(l, 0, 0), Eigen::Vector3d(0, l, 0)};
        // Standing on its corner at (l/4, l/4, gap) when the gap is positive; through the face when not.
        const Triangle standing = {Eigen::Vector3d(l / 4, l / 4, c.gap), Eigen::Vector3d(l / 4, 0, l),
                                   Eigen::Vector3d(0, l / 4, l)};
        // The lowest corner is over (l/4, l/4), inside the base since l/4 + l/4 < l, and the
        // others are at height l, so the gap alone decides.
        EXPECT_EQ(meet(base, standing), c.meet);
        EXPECT_EQ(meet(standing, base), c.meet);
        // Flat above the base, the same shape moved by the gap: touching counts only within 1e-6 m.
        if (c.gap > 0) {
            // All three corners have the same distance here; within the tolerance the triangles
            // count as coplanar and their overlap decides.
            const Triangle flat = {base[0] + Eigen::Vector3d(0, 0, c.gap), base[1] + Eigen::Vector3d(0, 0, c.gap),
                                   base[2] + Eigen::Vector3d(0, 0, c.gap)};
            EXPECT_EQ(meet(base, flat), c.meet) << "flat";
        }
    }
}

TEST(KaTrinagle3d, PlyFileOfOneTriangle)
{
    // Decimal points also under a German locale.
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    const ScopedTempFolder folder;
    const KaTrinagle3d triangle(KaPoint3d(0, 0, 0), KaPoint3d(1.5, 0, 0), KaPoint3d(0, -2.25, 3));
    ASSERT_TRUE(triangle.WriteAsPly(folder.WidePath("triangle.ply")));
    // Binary mode leaves line ends untranslated, so the comparison sees the bytes as written.
    std::ifstream file(folder.Path("triangle.ply"), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Coordinates have six decimals and keep the order of the corners. The last line is the face:
    // its number of corners, then their indices counted from 0.
    EXPECT_EQ(text.str(), "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                          "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                          "0.000000 0.000000 0.000000\n1.500000 0.000000 0.000000\n0.000000 -2.250000 3.000000\n"
                          "3 0 1 2\n");
    EXPECT_FALSE(triangle.WriteAsPly(folder.WidePath("missing/triangle.ply")));
}

} // namespace
