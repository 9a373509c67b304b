#include "core/container/CZipWrapper.h"
#include "core/geometry/KaPolygon.h"
#include "core/geometry/KaRegion.h"
#include "core/points/KaPointList.h"

#include "tests/core/geometry/KeywordText.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace polygon_test {
namespace {

struct Xyz {
    double x, y, z = 0;
};

KaPolygon Polygon(std::initializer_list<Xyz> vertices, KAPolygonMode mode = KAPolygon2D)
{
    KaPolygon polygon(mode);
    unsigned int id = 1;
    for (const Xyz& v : vertices)
        polygon.AddPoint(KaPoint(id++, v.x, v.y, v.z));
    return polygon;
}

std::string Text(const KaPolygon& polygon)
{
    std::ostringstream os;
    for (const KaPoint* p = polygon.First(); p; p = p->NextConst())
        os << p->GetId() << ":(" << p->x << "," << p->y << "," << p->z << ") ";
    return os.str();
}

TEST(KaPolygon, AreaAndLength)
{
    const struct {
        const char* what;
        KaPolygon polygon;
        double area, open, closed;
    } cases[] = {
        {"unit square", Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, 3, 4},
        {"unit square clockwise", Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1, 3, 4},
        {"self-crossing", Polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 0, 1 + 2 * std::numbers::sqrt2,
         2 + 2 * std::numbers::sqrt2},
        {"triangle", Polygon({{0, 0}, {3, 0}, {3, 4}}), 6, 7, 12},
        {"L shape", Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 3, 6, 8},
        {"closed by its last vertex", Polygon({{0, 0}, {3, 0}, {0, 0}}), 0, 6, 6},
        {"3D lengths", Polygon({{0, 0, 0}, {0, 0, 2}, {0, 3, 2}}), 0, 5, 5 + std::sqrt(13.0)},
        {"two points", Polygon({{0, 0}, {3, 4}}), -1, 5, 5},
        {"one point", Polygon({{1, 1}}), -1, -1, -1},
        {"none", KaPolygon(), -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.polygon.Area(), c.area, 1e-12) << c.what;
        EXPECT_EQ(c.polygon.Area(false), c.polygon.Area(true)) << c.what;
        EXPECT_NEAR(c.polygon.Length(false), c.open, 1e-12) << c.what;
        EXPECT_NEAR(c.polygon.Length(true), c.closed, 1e-12) << c.what;
    }
}

TEST(KaPolygon, RectanglesCornersAndCopies)
{
    const KaPolygon rectangle(KaRegion(0, 0, 2, 1));
    EXPECT_EQ(rectangle.GetMode(), KAPolygon2D);
    EXPECT_EQ(Text(rectangle), "1:(0,0,0) 2:(2,0,0) 3:(2,1,0) 4:(0,1,0) ");
    EXPECT_EQ(rectangle.Count(), 4);
    EXPECT_EQ(rectangle.Width(), 2);
    EXPECT_EQ(rectangle.Height(), 1);
    EXPECT_EQ(rectangle.Deep(), 0);
    EXPECT_TRUE(rectangle.GetRegion() == KaRegion(0, 0, 2, 1));

    // From two points in any order; their z widens the corners, the vertices have z 0.
    const KaPolygon fromPoints(KaPoint(5, 3, 0, 2), KaPoint(6, 1, 4, -1), KAPolygon3D);
    EXPECT_EQ(Text(fromPoints), "1:(1,0,0) 2:(3,0,0) 3:(3,4,0) 4:(1,4,0) ");
    EXPECT_EQ(fromPoints.GetMin().z, -1);
    EXPECT_EQ(fromPoints.GetMax().z, 2);
    EXPECT_EQ(fromPoints.GetMin().GetId(), 5u) << "a full copy of the first point";
    EXPECT_EQ(fromPoints.Boxvol(), 2 * 4 * 3);
    EXPECT_EQ(rectangle.Boxvol(), 2);

    const KaPolygon empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.GetMax().x, 0);
    EXPECT_EQ(empty.Center().x, 0);

    // The first vertex sets the corners, the others widen them.
    KaPolygon polygon(KAPolygon3DId);
    polygon.AddPoint(KaPoint(8, 5, 5, 5));
    EXPECT_EQ(polygon.GetMin().x, 5);
    EXPECT_EQ(polygon.GetMax().GetId(), 8u);
    polygon.AddPoint(KaPoint(9, 7, 1, 6));
    polygon.AddPoint(KaPoint(10, 6, 3, -3));
    EXPECT_EQ(polygon.GetMin().y, 1);
    EXPECT_EQ(polygon.GetMin().z, -3);
    EXPECT_EQ(polygon.GetMax().x, 7);
    EXPECT_EQ(polygon.GetMax().z, 6);
    const KaPoint centre = polygon.Center();
    EXPECT_EQ(centre.GetId(), 0u);
    EXPECT_EQ(centre.x, 6);
    EXPECT_EQ(centre.y, 3);
    EXPECT_NEAR(centre.z, 8.0 / 3, 1e-15);

    // Corners follow vertices changed in the list once asked to.
    polygon.GetPointList().First()->x = -10;
    EXPECT_EQ(polygon.GetMin().x, 5);
    polygon.UpdateMinMax();
    EXPECT_EQ(polygon.GetMin().x, -10);
    EXPECT_EQ(polygon.GetMax().x, 7);

    KaPointList list;
    list.Add(KaPoint(1, 1, 1, 1));
    list.Add(KaPoint(2, 2, 3, 1));
    const KaPolygon fromList(&list, KAPolygon2DId);
    EXPECT_EQ(Text(fromList), "1:(1,1,1) 2:(2,3,1) ");
    EXPECT_EQ(KaPolygon(static_cast<const KaPointList*>(nullptr)).Count(), 0);

    KaPolygon copy(polygon);
    EXPECT_EQ(Text(copy), Text(polygon));
    copy.AddPoint(KaPoint(11, 100, 100, 100));
    EXPECT_EQ(polygon.Count(), 3) << "copies own their vertices";
    KaPolygon assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetMode(), KAPolygon3DId);
    EXPECT_EQ(assigned.Count(), 4);
    EXPECT_EQ(assigned.GetMax().x, 100);
    KaPolygon& self = assigned;
    assigned = self;
    EXPECT_EQ(Text(assigned), Text(copy));
}

TEST(KaPolygon, PointInPolygon)
{
    const KaPolygon square = Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    const KaPolygon u = Polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, KAPolygon2DId);
    const KaPolygon box3d = Polygon({{0, 0, 0}, {2, 0, 1}, {0, 2, 1}}, KAPolygon3D);
    const KaPolygon otherMode = Polygon({{0, 0}, {2, 0}, {0, 2}}, static_cast<KAPolygonMode>(7));
    const struct {
        const char* what;
        const KaPolygon* polygon;
        Xyz point;
        bool inside;
    } cases[] = {
        {"square inside", &square, {1, 0.5}, true},
        {"square outside its box", &square, {3, 0.5}, false},
        {"square top edge: two crossings", &square, {1, 1}, false},
        {"square right edge: one crossing", &square, {2, 0.5}, true},
        {"U left arm", &u, {0.5, 2}, true},
        {"U right arm", &u, {2.5, 2.5}, true},
        {"U notch", &u, {1.5, 2}, false},
        {"U base", &u, {1.5, 0.5}, true},
        {"3D: the box decides", &box3d, {1.9, 1.9, 0.5}, true},
        {"3D: outside the box in z", &box3d, {0.5, 0.5, 2}, false},
        {"other mode", &otherMode, {0.5, 0.5}, false},
    };
    for (const auto& c : cases) {
        const KaPoint point(0, c.point.x, c.point.y, c.point.z);
        EXPECT_EQ(c.polygon->Overlap(point), c.inside) << c.what;
        EXPECT_EQ(c.polygon->Overlap(&point), c.inside) << c.what;
    }
    EXPECT_FALSE(square.Overlap(static_cast<const KaPoint*>(nullptr)));
    EXPECT_TRUE(KaPolygon().Overlap(KaPoint(0, 0, 0, 0))) << "without vertices the box decides";
    EXPECT_TRUE(square.IsInBox(KaPoint(0, 2, 1, 99)));
    EXPECT_FALSE(box3d.IsInBox(KaPoint(0, 1, 1, 1.5)));
}

TEST(KaPolygon, PointInPolygonAgreesWithBoostGeometry)
{
    namespace bg = boost::geometry;
    using BoostPoint = bg::model::d2::point_xy<double>;
    std::mt19937 engine(4711);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 3; n < 60; ++n) {
        // A star-shaped ring around a random centre, in either direction, and points in its box.
        const double cx = 100 * unit(engine) - 50, cy = 100 * unit(engine) - 50;
        std::vector<double> angles(static_cast<std::size_t>(n));
        for (double& a : angles)
            a = 2 * std::numbers::pi * unit(engine);
        std::sort(angles.begin(), angles.end());
        if (n % 2)
            std::reverse(angles.begin(), angles.end());
        KaPolygon polygon(n % 4 == 1 ? KAPolygon2DId : KAPolygon2D);
        bg::model::polygon<BoostPoint, false> ring;
        for (double a : angles) {
            const double r = 1 + 9 * unit(engine);
            polygon.AddPoint(KaPoint(0, cx + r * std::cos(a), cy + r * std::sin(a), 0));
            bg::append(ring.outer(), BoostPoint(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        bg::correct(ring);
        for (int i = 0; i < 40; ++i) {
            const double x = polygon.GetMin().x + polygon.Width() * unit(engine);
            const double y = polygon.GetMin().y + polygon.Height() * unit(engine);
            EXPECT_EQ(polygon.Overlap(KaPoint(0, x, y, 0)), bg::within(BoostPoint(x, y), ring))
                << n << " vertices, point " << x << "," << y;
        }
    }
}

TEST(KaPolygon, TextFormByMode)
{
    const struct {
        const char* what;
        KAPolygonMode mode;
        const char* block;
        const char* vertices;
    } cases[] = {
        {"x y", KAPolygon2D, "0 0\n4 0\n4 3\n", "0:(0,0,0) 0:(4,0,0) 0:(4,3,0) "},
        {"id x y", KAPolygon2DId, "7 0 0\n8 4 0\n9 4 3\n", "7:(0,0,0) 8:(4,0,0) 9:(4,3,0) "},
        {"x y z", KAPolygon3D, "0 0 1\n4 0 2\n4 3 3\n", "0:(0,0,1) 0:(4,0,2) 0:(4,3,3) "},
        {"id x y z", KAPolygon3DId, "7 0 0 1\n8 4 0 2\n9 4 3 3\n", "7:(0,0,1) 8:(4,0,2) 9:(4,3,3) "},
        {"two points: their rectangle", KAPolygon2DId, "7 4 3\n8 0 0\n", "1:(0,0,0) 2:(4,0,0) 3:(4,3,0) 4:(0,3,0) "},
        {"none", KAPolygon2D, "", ""},
    };
    for (const auto& c : cases) {
        KaPolygon polygon(c.mode);
        polygon.AddPoint(KaPoint(1, -50, -50, -50));
        KeywordText text([&polygon](KaReaderObject* reader) { EXPECT_EQ(polygon.Read(reader), 1); }, true);
        EXPECT_EQ(text.Read("VALIDREGION", std::string("VALIDREGION {\n") + c.block + "}\nEND 1\n"), 0) << c.what;
        EXPECT_EQ(Text(polygon), c.vertices) << c.what;
        if (polygon.Count() > 0) {
            EXPECT_EQ(polygon.GetMin().x, 0) << c.what;
            EXPECT_EQ(polygon.GetMax().y, 3) << c.what;
        } else {
            EXPECT_EQ(polygon.GetMin().x, 0) << c.what;
        }
    }

    // A block that cannot be read leaves the polygon as it was.
    KaPolygon kept = Polygon({{1, 2}, {3, 4}, {5, 0}});
    KeywordText broken([&kept](KaReaderObject* reader) { kept.Read(reader); }, true);
    EXPECT_GE(broken.Read("VALIDREGION", "VALIDREGION {\n0 0\n4 \"x\"\n}\n"), 1);
    EXPECT_EQ(Text(kept), "1:(1,2,0) 2:(3,4,0) 3:(5,0,0) ");

    std::ostringstream os;
    kept.Write(os);
    EXPECT_EQ(os.str(), "");
}

TEST(KaPolygon, DebugOutput)
{
    CapturedDebugOutput output;
    Polygon({{1, 2, 3}, {4, 5, 6}}).DbgPrintf("Rand", false);
    KaPolygon().DbgPrintf(nullptr, true);
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                                   "Rand",
                                   "KaPolygon:: Size 2; Min 1.000000 2.000000 3.000000; Max 4.000000 5.000000 6.000000",
                                   "KaPolygon:: Size 0; Min 0.000000 0.000000 0.000000; Max 0.000000 0.000000 0.000000",
                               }));
}

class KaPolygonRecord : public RecordItemTest {};

TEST_F(KaPolygonRecord, ModeCornersAndVertices)
{
    KaPolygon polygon = Polygon({{1, 2, 3}, {4, 6, 8}, {-1, 0, 9}}, KAPolygon3DId);
    WriteItem([&polygon](CZipWrapper& zip) { EXPECT_TRUE(polygon.WriteV9(&zip)); });
    // Mode, two corner points, the count and three points.
    EXPECT_EQ(reader.ReadBytesLeft(), 4 + 2 * KaPoint::kMinRecordSize + 8 + 3 * KaPoint::kMinRecordSize);
    KaPolygon read = Polygon({{7, 7}});
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(read.GetMode(), KAPolygon3DId);
    EXPECT_EQ(Text(read), Text(polygon)) << "the vertices are replaced";
    EXPECT_EQ(read.GetMin().x, -1);
    EXPECT_EQ(read.GetMax().z, 9);

    // A record that ends early leaves the polygon as it was.
    WriteItem([&polygon](CZipWrapper& zip) {
        zip.WriteValue(std::int32_t{1});
        polygon.GetMin().WriteV9(&zip);
        polygon.GetMax().WriteV9(&zip);
        zip.WriteValue(std::int64_t{5});
        polygon.First()->WriteV9(&zip);
    });
    KaPolygon kept = Polygon({{7, 7}});
    EXPECT_FALSE(kept.ReadV9(&reader));
    EXPECT_EQ(kept.GetMode(), KAPolygon2D);
    EXPECT_EQ(Text(kept), "1:(7,7,0) ");
    EXPECT_FALSE(kept.ReadV9(nullptr));
}

} // namespace
} // namespace polygon_test
