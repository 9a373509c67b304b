#include "core/points/KaCalcGravitycenter.h"
#include "core/points/KaNearestImoFinder.h"
#include "core/points/KaPointList.h"
#include "core/points/KaProjectPointListTo2d.h"
#include "core/points/KaSimpleClosedPath.h"
#include "core/points/KaTriangulatePolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_geometry_test {
namespace {

using XY = std::pair<double, double>;

KaPointList Polygon(const std::vector<XY>& corners)
{
    KaPointList list;
    unsigned int id = 1;
    for (const auto& [x, y] : corners)
        list.Add(KaPoint(id++, x, y, 0, 0));
    return list;
}

// Twice the signed area of the triangle.
double Cross(const KaPoint& a, const KaPoint& b, const KaPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<unsigned int> Ids(const KaPointList& list)
{
    std::vector<unsigned int> ids;
    for (const KaPoint* point = list.First(); point; point = point->NextConst())
        ids.push_back(point->GetId());
    return ids;
}

// Every triangle refers to three points of the object's own list.
void ExpectTrianglesOnOwnPoints(const KaTriangulatePolygon& triangulation)
{
    const TKaArray<KaPointTripel>& triangles = triangulation.GetTriangles();
    for (int i = 0; i < triangles.Size(); ++i) {
        ASSERT_TRUE(triangles[i].IsValid()) << i;
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_TRUE(triangulation.GetPoints().Exist(triangles[i][corner])) << i;
            EXPECT_TRUE(triangles[i].IsVisible(corner)) << i;
        }
    }
}

TEST(KaTriangulatePolygon, CutsCounterClockwisePolygonsIntoTrianglesCoveringThem)
{
    struct Case {
        const char* name;
        std::vector<XY> corners;
        double area;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.5},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"comb", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KaPointList polygon = Polygon(c.corners);
        const KaTriangulatePolygon triangulation(polygon);
        const TKaArray<KaPointTripel>& triangles = triangulation.GetTriangles();
        ASSERT_EQ(triangles.Size(), static_cast<int>(c.corners.size()) - 2);
        ExpectTrianglesOnOwnPoints(triangulation);
        double area = 0;
        for (int i = 0; i < triangles.Size(); ++i) {
            const double twice = Cross(*triangles[i][0], *triangles[i][1], *triangles[i][2]);
            // Collinear corners count as a left turn: a triangle may be flat, never clockwise.
            EXPECT_GE(twice, 0) << "triangle " << i;
            area += twice / 2;
        }
        EXPECT_DOUBLE_EQ(area, c.area);
        EXPECT_EQ(triangulation.GetPoints().Count(), polygon.Count());
        EXPECT_EQ(Ids(polygon), [&] {
            std::vector<unsigned int> ids;
            for (unsigned int id = 1; id <= c.corners.size(); ++id)
                ids.push_back(id);
            return ids;
        }()) << "the input stays as it was";
    }
}

TEST(KaTriangulatePolygon, EndsOnPolygonsWithoutEarsWithTheTrianglesFound)
{
    struct Case {
        const char* name;
        std::vector<XY> corners;
    };
    // The bow-tie and the polygon with a repeated vertex keep offering ears that hold another vertex:
    // searching on from the next candidate and again from the first would go round for ever.
    const Case cases[] = {
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"clockwise comb", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}}},
        {"bow-tie", {{4, 2}, {1, 0}, {1, 2}, {2, 3}, {0, 1}}},
        {"crossed square", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"repeated vertex", {{2, 2}, {1, 3}, {4, 2}, {4, 4}, {1, 3}, {3, 2}}},
        {"repeated neighbours", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"one point", {{0, 0}}},
        {"no point", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.corners.size();
        const KaTriangulatePolygon triangulation(Polygon(c.corners));
        EXPECT_LE(triangulation.GetCandidatesTested(), n * n);
        EXPECT_LE(triangulation.GetTriangles().Size(), std::max<int>(static_cast<int>(n) - 2, 0));
        EXPECT_EQ(triangulation.GetPoints().Count(), static_cast<int>(n));
        ExpectTrianglesOnOwnPoints(triangulation);
    }
    EXPECT_EQ(KaTriangulatePolygon(Polygon(cases[0].corners)).GetTriangles().Size(), 0);
}

TEST(KaTriangulatePolygon, ACopyRefersToItsOwnPoints)
{
    const KaTriangulatePolygon original(Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    KaTriangulatePolygon assigned(Polygon({{0, 0}, {1, 0}, {0, 1}}));
    assigned = original;
    for (const KaTriangulatePolygon* copy : {new KaTriangulatePolygon(original), &assigned}) {
        ASSERT_EQ(copy->GetTriangles().Size(), original.GetTriangles().Size());
        ExpectTrianglesOnOwnPoints(*copy);
        for (int i = 0; i < original.GetTriangles().Size(); ++i) {
            for (int corner = 0; corner < 3; ++corner) {
                const KaPoint* mine = copy->GetTriangles()[i][corner];
                const KaPoint* theirs = original.GetTriangles()[i][corner];
                EXPECT_NE(mine, theirs);
                EXPECT_EQ(mine->GetId(), theirs->GetId());
                EXPECT_TRUE(*mine == *theirs);
            }
        }
        if (copy != &assigned)
            delete copy;
    }
}

TEST(KaCalcGravitycenter, MeansTheCoordinatesAndSumsTheDeviations)
{
    KaPointList list;
    KaPoint first(5, 0, 0, 0, 0);
    first.dx = 1;
    KaPoint second(6, 2, 4, 6, 0);
    second.dx = 2;
    second.dz = 0.5;
    list.Add(first);
    list.Add(second);
    list.Add(KaPoint(7, 1, -1, 0, 0));
    const KaPoint centre = KaCalcGravitycenter(list);
    EXPECT_EQ(centre.GetId(), 0u);
    EXPECT_DOUBLE_EQ(centre.x, 1);
    EXPECT_DOUBLE_EQ(centre.y, 1);
    EXPECT_DOUBLE_EQ(centre.z, 2);
    EXPECT_DOUBLE_EQ(centre.dx, 3);
    EXPECT_DOUBLE_EQ(centre.dz, 0.5);
    EXPECT_TRUE(KaCalcGravitycenter(KaPointList()).IsOrigin());
}

TEST(KaProjectPointListTo2d, MapsThePointsRigidlyIntoTheirPlane)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> points;
    };
    const Case cases[] = {
        {"z = 5", {{0, 0, 5}, {3, 0, 5}, {3, 2, 5}, {0, 2, 5}}},
        {"x + y + z = 3", {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 1, 1}, {2, 0.5, 0.5}}},
        {"x = -2", {{-2, 0, 0}, {-2, 4, 1}, {-2, 1, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KaPointList in;
        unsigned int id = 1;
        for (const auto& p : c.points)
            in.Add(KaPoint(id++, p[0], p[1], p[2], 0));
        KaPointList out;
        out.Add(KaPoint(99, 7, 8, 9, 0));
        ASSERT_TRUE(KaProjectPointListTo2d(&out, in));
        ASSERT_EQ(out.Count(), in.Count() + 1);
        EXPECT_EQ(out.First()->GetId(), 99u);
        EXPECT_EQ(out.First()->z, 9) << "points held before are not mapped";
        const KaPoint* a = in.First();
        for (const KaPoint* pa = out.Get(1); pa; pa = pa->NextConst(), a = a->NextConst()) {
            EXPECT_EQ(pa->GetId(), a->GetId());
            EXPECT_EQ(pa->z, 0);
            const KaPoint* b = in.First();
            for (const KaPoint* pb = out.Get(1); pb; pb = pb->NextConst(), b = b->NextConst())
                EXPECT_NEAR(pa->Distance(*pb), a->Distance(*b), 1e-9);
        }
    }
}

TEST(KaProjectPointListTo2d, RefusesTooFewPointsAndNoTarget)
{
    KaPointList two;
    two.Add(KaPoint(1, 0, 0, 0, 0));
    two.Add(KaPoint(2, 1, 0, 0, 0));
    KaPointList out;
    out.Add(KaPoint(99, 7, 8, 9, 0));
    EXPECT_FALSE(KaProjectPointListTo2d(&out, two));
    EXPECT_EQ(Ids(out), std::vector<unsigned int>{99});
    two.Add(KaPoint(3, 2, 0, 0, 0));
    EXPECT_FALSE(KaProjectPointListTo2d(&out, two)) << "points on one line span no plane";
    EXPECT_EQ(out.Count(), 1);
    two.Add(KaPoint(4, 0, 1, 0, 0));
    EXPECT_FALSE(KaProjectPointListTo2d(nullptr, two));
}

TEST(KaSimpleClosedPath, OrdersThePointsByTheirAngleAroundTheLowestPoint)
{
    const KaPointList square = Polygon({{0, 0}, {1, 1}, {0, 1}, {1, 0}});
    KaPointList out;
    out.Add(KaPoint(99, 0, 0, 0, 0));
    EXPECT_EQ(KaSimpleClosedPath(square, &out), 4);
    // (0, 0) and (1, 0) share the angle 0 and keep their order.
    EXPECT_EQ(Ids(out), (std::vector<unsigned int>{1, 4, 2, 3}));
    std::vector<double> angles;
    for (const KaPoint* point = out.First(); point; point = point->NextConst())
        angles.push_back(point->r1);
    EXPECT_EQ(angles, (std::vector<double>{0, 0, 45, 90}));
    EXPECT_EQ(square.First()->r1, 0) << "the input stays as it was";
    EXPECT_EQ(square.Get(1)->r1, 0);

    // A scrambled hexagon comes out counter-clockwise from its lowest corner.
    const KaPointList hexagon = Polygon({{3, 4}, {0, 2}, {4, 2}, {1, 0}, {1, 4}, {3, 0}});
    EXPECT_EQ(KaSimpleClosedPath(hexagon, &out), 6);
    EXPECT_EQ(Ids(out), (std::vector<unsigned int>{4, 6, 3, 1, 5, 2}));

    EXPECT_EQ(KaSimpleClosedPath(KaPointList(), &out), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(KaSimpleClosedPath(square, nullptr), 0);
}

TEST(KaNearestImoFinder, PutsEachPointIntoTheBucketOfTheSmallestSquareHoldingIt)
{
    KaPointList list;
    const std::vector<std::vector<double>> offsets = {{1.5, 0}, {6, 0}, {0, -6}, {1, -1}, {0.5, 3}, {0, 0}, {5, 5}};
    unsigned int id = 1;
    for (const auto& d : offsets)
        list.Add(KaPoint(id++, 10 + d[0], 20 + d[1], 99, 0));
    const KaNearestImoFinder finder(&list, KaPoint(0, 10, 20, 0, 0), {5, 1, 2});
    EXPECT_EQ(finder.GetRadii(), (std::vector<double>{1, 2, 5}));
    EXPECT_EQ(finder.GetResult(), (std::vector<std::vector<std::int32_t>>{{4, 6}, {1}, {5, 7}}));

    KaNearestImoFinder unset;
    unset.Calc({1});
    EXPECT_TRUE(unset.GetResult().empty());
    KaNearestImoFinder noRadii(&list, KaPoint());
    noRadii.Calc({});
    EXPECT_TRUE(noRadii.GetResult().empty());
}

} // namespace
} // namespace point_geometry_test
