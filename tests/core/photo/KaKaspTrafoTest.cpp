// Single-image plane rectification: a rectification from four control points, its inverse, its records,
// and the line definition.

#include "core/geometry/KaLine3d.h"
#include "core/photo/rectify/KaKaspTrafo.h"
#include "core/photo/rectify/KaKaspTrafoList.h"

#include "tests/core/photo/CameraSamples.h"
#include "tests/core/photo/PhotoSamples.h"
#include "tests/core/photo/PhotoText.h"
#include "tests/support/RecordItemTest.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace {

// One correspondence: an image point and the place in the façade plane it must be mapped to. The
// units differ, so the homography also takes up the scale from millimetres to metres.
struct ControlPoint {
    double u, v; // image coordinates (mm)
    double x, y; // rectified plane coordinates (m)
};

// A façade of 4 x 3 metres seen at a slant.
const std::array<ControlPoint, 4> kControl = {{
    {-8.0, -6.0, 0, 0},
    {7.0, -5.5, 4, 0},
    {6.5, 5.0, 4, 3},
    {-7.5, 6.2, 0, 3},
}};

// The homography that maps each image point onto its plane point (h33 = 1), solved directly.
KaMatrix HomographyOf(const std::array<ControlPoint, 4>& points)
{
    // With h33 = 1 eight unknowns remain, and each point gives two linear equations, obtained by
    // multiplying x = (h11 u + h12 v + h13) / (h31 u + h32 v + 1) by its denominator. For (7,
    // -5.5) mapped to (4, 0) the first row is 7, -5.5, 1, 0, 0, 0, -28, 22 with 4 on the right
    // side.
    Eigen::Matrix<double, 8, 8> a;
    Eigen::Matrix<double, 8, 1> b;
    for (int i = 0; i < 4; ++i) {
        const ControlPoint& p = points[static_cast<std::size_t>(i)];
        a.row(2 * i) << p.u, p.v, 1, 0, 0, 0, -p.u * p.x, -p.v * p.x;
        a.row(2 * i + 1) << 0, 0, 0, p.u, p.v, 1, -p.u * p.y, -p.v * p.y;
        b(2 * i) = p.x;
        b(2 * i + 1) = p.y;
    }
    // A unique solution needs four points of which no three lie on one line. The solution then
    // fills the matrix row by row, with the fixed 1 in the last place.
    const Eigen::Matrix<double, 8, 1> h = a.fullPivLu().solve(b);
    const double values[9] = {h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), 1};
    return KaMatrix(values, 3, 3);
}

// The plane placed upright in object space: x along X from 100, y along Z from 10, at Y = 200; its z
// along Y.
KaMatrix Placement()
{
    // Row by row this means X = x + 100, Y = z + 200 and Z = y + 10, so the façade corner (4, 3,
    // 0) lands at (104, 200, 13).
    const double t[16] = {1, 0, 0, 100, 0, 0, 1, 200, 0, 1, 0, 10, 0, 0, 0, 1};
    return KaMatrix(t, 4, 4);
}

// Builds the rectification that the tests below share. With compensation the homography is
// computed from corrected image points, because Transform corrects a point before it applies the
// matrix; otherwise the control points would miss their targets. The stored points and the region
// keep the measured coordinates in both cases.
KaKaspTrafo FacadeRectification(bool compensate)
{
    KaKaspTrafo kasp;
    std::array<ControlPoint, 4> corrected = kControl;
    KaCamera camera = SampleKasoCamera();
    // Sets how far the camera's inverse table reaches; 16.5 mm takes in the control points, whose
    // largest coordinate is 8.
    camera.RM = 16.5;
    if (compensate) {
        for (ControlPoint& p : corrected)
            camera.Adjust(p.u, p.v);
        kasp.SetDistortCameraParam(camera);
        kasp.SetDistortCameraFlag(true);
    }
    kasp.SetKaspMat(HomographyOf(corrected));
    kasp.SetTransMat(Placement());
    unsigned int id = 1;
    for (const ControlPoint& p : kControl) {
        kasp.GetPPList().AddPoint(KaPoint(id, p.x, p.y, 0));
        kasp.GetBikoList().AddPoint(KaPoint(id, p.u, p.v));
        // The id is raised in the last of the three calls, so a control point has the same id, 1
        // to 4, in all three lists.
        kasp.GetRegion().AddPoint(KaPoint(id++, p.u, p.v));
    }
    return kasp;
}

TEST(KaKaspTrafo, MapsTheControlPointsOntoTheirTargets)
{
    // Both variants must give the same object points and the same way back, although their
    // homographies differ: the stored camera makes up for the difference.
    for (const bool compensate : {false, true}) {
        KaKaspTrafo kasp = FacadeRectification(compensate);
        EXPECT_EQ(kasp.CompensateDistortion(), compensate);
        for (const ControlPoint& p : kControl) {
            const KaPoint image(3, p.u, p.v);
            KaPoint object;
            ASSERT_TRUE(kasp.Transform(&image, &object));
            EXPECT_EQ(object.GetId(), 3u);
            EXPECT_NEAR(object.x, 100 + p.x, 1e-9) << compensate;
            EXPECT_NEAR(object.y, 200, 1e-9) << compensate;
            EXPECT_NEAR(object.z, 10 + p.y, 1e-9) << compensate;
            KaPoint back;
            // The way back uses the inverse matrices and, with compensation, the camera's inverse
            // as well, so it is allowed ten times the error of the way out.
            ASSERT_TRUE(kasp.InvTransform(&object, &back));
            EXPECT_NEAR(back.x, p.u, 1e-8) << compensate;
            EXPECT_NEAR(back.y, p.v, 1e-8) << compensate;
        }
        // The list form rectifies in place.
        KaPointList list;
        for (const KaPoint* p = kasp.GetBikoList().First(); p; p = p->NextConst())
            list.Add(*p);
        // The result is the number of points mapped, and 0 for a null list. The last control point
        // (0, 3) ends at z = 10 + 3 = 13.
        EXPECT_EQ(kasp.Transform(&list), 4);
        EXPECT_NEAR(list.Last()->z, 13, 1e-9);
        EXPECT_EQ(kasp.Transform(nullptr), 0);
        // Area and perimeter of the region on the plane: the 4 x 3 façade.
        EXPECT_NEAR(kasp.Area(), 12.0, 1e-9);
        // The region is stored in image millimetres, so 2 * (4 + 3) = 14 comes out only if its
        // vertices are mapped to the plane before measuring.
        EXPECT_NEAR(kasp.Length(), 14.0, 1e-9);
    }
}

TEST(KaKaspTrafo, InverseFollowsTheMatrices)
{
    KaKaspTrafo kasp = FacadeRectification(false);
    KaPoint p(1, 2.5, -1.25);
    // Source and target are the same object, so the result must not be written before the input
    // has been read.
    ASSERT_TRUE(kasp.Transform(&p, &p));
    ASSERT_TRUE(kasp.InvTransform(&p));
    EXPECT_NEAR(p.x, 2.5, 1e-9);
    EXPECT_NEAR(p.y, -1.25, 1e-9);

    // A new H is used by the next inverse.
    KaMatrix h = kasp.GetKaspMat();
    // Adding 1 to h13 shifts the map. The inverse has already been used with the old matrix, and
    // one kept from then would not lead back to (2.5, -1.25).
    h.SetElem(1, 3, h.GetElem(1, 3) + 1.0);
    kasp.SetKaspMat(h);
    KaPoint q(1, 2.5, -1.25);
    ASSERT_TRUE(kasp.Transform(&q, &q));
    ASSERT_TRUE(kasp.InvTransform(&q));
    EXPECT_NEAR(q.x, 2.5, 1e-9);
    EXPECT_NEAR(q.y, -1.25, 1e-9);

    // Matrices without inverse make the inverse fail, the point as it was.
    KaMatrix flat(3, 3);
    // A single non-zero element leaves rank 1, so this matrix has no inverse.
    flat.SetElem(1, 1, 1);
    kasp.SetKaspMat(flat);
    KaPoint r(1, 7, 8, 9);
    EXPECT_FALSE(kasp.InvTransform(&r));
    EXPECT_EQ(r, KaPoint(1, 7, 8, 9));
    EXPECT_FALSE(kasp.InvTransform(nullptr));
}

TEST(KaKaspTrafo, CopiesKeepTheirOwnLineDefinition)
{
    // Allocated with new so that it can be deleted before the copies are used. A copy whose line
    // definition still pointed to the original's points would then read freed memory.
    auto* original = new KaKaspTrafo(FacadeRectification(false));
    original->SetId(5);
    original->SetName(L"Fassade");
    ASSERT_NE(original->GetParallelDef().MakeDefLine(1, 2), nullptr);
    KaKaspTrafo copy(*original);
    KaKaspTrafo assigned;
    assigned.SetId(9);
    assigned = *original;
    delete original;
    for (KaKaspTrafo* kasp : {&copy, &assigned}) {
        EXPECT_EQ(kasp->GetParallelDef().GetPointList(), &kasp->GetBikoList().GetPointList());
        EXPECT_NE(kasp->GetParallelDef().MakeDefLine(3, 4), nullptr);
        EXPECT_EQ(kasp->GetParallelDef().GetLines().Count(), 2);
        EXPECT_EQ(kasp->GetPPList().GetMode(), KAPolygon3DId);
        EXPECT_EQ(kasp->GetBikoList().GetMode(), KAPolygon2DId);
    }
    EXPECT_EQ(copy.GetId(), 5u);
    EXPECT_EQ(copy.GetName(), L"Fassade");
    EXPECT_EQ(assigned.GetId(), 9u) << "assignment keeps id and name";
}

using KaspRecord = RecordItemTest;

TEST_F(KaspRecord, RoundTripsAndRefusesDamagedRecords)
{
    KaKaspTrafo written = FacadeRectification(true);
    written.SetId(4);
    written.SetName(L"S\u00FCdwand");
    written.SetActive(true);
    written.SetAutoConnect(true);
    written.GetParallelDef().MakeDefLine(1, 2)->value = 0.5;
    written.GetParallelDef().MakeDefLine(3, 4)->xAxis = 1;
    written.GetParallelDef().MakeConstraintDef(1, 2, KaKaspDefLineConstraint::Parallel);
    KaPoint probe(1, 1, 1);
    // Uses the inverse once before writing, so the record comes from an object that has already
    // worked and must still reproduce its matrices.
    written.InvTransform(&probe);
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    const std::string whole = RestOfItem();
    WriteBytes(whole);
    KaKaspTrafo read(&reader);
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(read.GetId(), 4u);
    EXPECT_EQ(read.GetName(), L"S\u00FCdwand");
    EXPECT_EQ(read.GetFlag(), written.GetFlag());
    EXPECT_TRUE(read.IsAutoConnect());
    EXPECT_EQ(read.GetKaspMat().AsString(), written.GetKaspMat().AsString());
    EXPECT_EQ(read.GetPPList().Count(), 4);
    EXPECT_EQ(read.GetParallelDef().GetLines().Last()->xAxis, 1);
    EXPECT_EQ(read.GetParallelDef().GetLines().First()->value, 0.5);
    EXPECT_TRUE(read.GetParallelDef().GetConstraints().First()->IsParallel());
    EXPECT_EQ(read.GetDistortCameraParam().A1, written.GetDistortCameraParam().A1);
    for (const ControlPoint& p : kControl) {
        const KaPoint image(1, p.u, p.v);
        KaPoint a, b;
        written.Transform(&image, &a);
        read.Transform(&image, &b);
        // Equality is exact: the matrices and the camera must come back bit for bit, so that both
        // objects compute the same point.
        EXPECT_EQ(a, b);
    }

    const KaKaspTrafo before = FacadeRectification(false);
    // The cut advances by 13 bytes and near the end by 1, so the last lengths up to one byte short
    // of the whole are all tried. The record has compensation and the starting object has none, so
    // a partly applied record would show.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut + 13 < whole.size() ? 13 : 1) {
        WriteBytes(whole, cut);
        KaKaspTrafo kasp = before;
        EXPECT_FALSE(kasp.ReadV9(&reader)) << cut;
        EXPECT_EQ(kasp.GetRegion().Count(), 4) << cut;
        EXPECT_FALSE(kasp.CompensateDistortion()) << cut;
        EXPECT_EQ(kasp.GetKaspMat().AsString(), before.GetKaspMat().AsString()) << cut;
    }

    // A list of two, and lists announcing more than their bytes hold.
    KaKaspTrafoList list;
    list.Add(written);
    list.Add(before);
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(list.WriteV9(&z)); });
    KaKaspTrafoList readList;
    EXPECT_TRUE(readList.ReadV9(&reader));
    EXPECT_EQ(readList.Count(), 2);
    // Neither a negative count nor one of 2^40 can be met by the few bytes that follow; the read
    // must fail and leave the list empty.
    for (std::int64_t count : {std::int64_t{-3}, std::int64_t{1} << 40}) {
        WriteItem([&](CZipWrapper& z) {
            z.WriteValue(count);
            z.WriteValue(std::int64_t{1} << 50);
        });
        KaKaspTrafoList bad;
        EXPECT_FALSE(bad.ReadV9(&reader)) << count;
        EXPECT_EQ(bad.Count(), 0);
    }
}

TEST(KaKaspTrafoText, KeywordAndOlderRecordsInAPhoto)
{
    const KaMatrix h = HomographyOf(kControl);
    std::ostringstream text;
    // With 17 significant digits a double survives the way through text, so the tolerances below
    // measure the mapping and not the printing.
    text.precision(17);
    text << "KaPhoto {\n PHOTOID 1 \"a.jpg\"\n KASPPLANE {\n  KASPID 2 \"Wand\"\n  KASPTRAFO { 3 3";
    // The index runs row by row: i = 6 gives row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3.
    for (int i = 1; i <= 9; ++i)
        text << ' ' << h.GetElem((i - 1) / 3 + 1, (i - 1) % 3 + 1);
    text << " }\n  TRAFO3D 4 4 1 0 0 100 0 0 1 200 0 1 0 10 0 0 0 1\n"
            "  KAMERA 1\n  DISTORTION { 3 24 0.02 -0.03 2e-5 -3e-8 8 \"Kaso\" }\n  ACTIV 1\n  REGIONACTIV 1\n"
            "  VALIDREGION { -8 -6 7 -5.5 6.5 5 }\n  MEASPOINTS { 1 -8 -6 2 7 -5.5 3 6.5 5 }\n"
            "  DEFPOINTS { 1 0 0 0 2 4 0 0 3 4 3 0 }\n"
            "  PARALLELDEF { DEFLINE { 1 1 2 1 0.25 } CONSTRAINT 1 2 1 0 }\n }\n"
            " KASPTRAFO { 6 \"Alt\" 1";
    // h13, h23, h12, h22, h32, h11, h21, h31 of the older record.
    for (const auto& [r, c] : {std::pair{1, 3}, {2, 3}, {1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, 1}, {3, 1}})
        text << ' ' << h.GetElem(r, c) / h.GetElem(3, 3);
    // h33 is not among the eight numbers, which is why they are divided by it. The placement, a
    // region of three vertices and the four image points follow, told apart by their order alone.
    text << " { 4 4 1 0 0 100 0 0 1 200 0 1 0 10 0 0 0 1 } { -8 -6 7 -5.5 6.5 5 }";
    for (const ControlPoint& p : kControl)
        text << ' ' << p.u << ' ' << p.v;
    text << " }\n}\n";

    PhotoText read;
    EXPECT_EQ(read.Read(text.str()), 0) << text.str();
    ASSERT_EQ(read.photos.Count(), 1);
    const KaPhoto& photo = *read.photos.First();
    ASSERT_EQ(photo.GetKaspList().Count(), 2);

    const KaKaspTrafo& plane = *photo.FirstKaspTrafo();
    EXPECT_EQ(plane.GetId(), 2u);
    EXPECT_EQ(plane.GetName(), L"Wand");
    EXPECT_TRUE(plane.IsActive());
    EXPECT_TRUE(plane.IsRegionActive());
    EXPECT_TRUE(plane.CompensateDistortion());
    EXPECT_EQ(plane.GetDistortCameraParam().GetId(), 3u);
    // The six numbers of the region make three vertices, and the text gives no ids for them.
    ASSERT_EQ(plane.GetRegion().Count(), 3);
    EXPECT_EQ(plane.GetRegion().GetPointList().Last()->GetId(), 3u) << "region vertices numbered from 1";
    EXPECT_EQ(plane.GetBikoList().GetPointList().Last()->x, 6.5);
    EXPECT_EQ(plane.GetPPList().GetPointList().Last()->x, 4.0);
    ASSERT_EQ(plane.GetParallelDef().GetLines().Count(), 1);
    EXPECT_EQ(plane.GetParallelDef().GetLines().First()->xAxis, 1);
    EXPECT_EQ(plane.GetParallelDef().GetLines().First()->value, 0.25);
    ASSERT_EQ(plane.GetParallelDef().GetConstraints().Count(), 1);
    EXPECT_EQ(plane.GetParallelDef().GetConstraints().First()->GetId(), 0u);
    EXPECT_TRUE(plane.GetParallelDef().GetConstraints().First()->IsParallel());

    // The older record: control points are the image points rectified, numbered 1 to 4.
    const KaKaspTrafo& older = *photo.LastKaspTrafo();
    EXPECT_EQ(older.GetId(), 6u);
    EXPECT_EQ(older.GetName(), L"Alt");
    EXPECT_TRUE(older.IsActive());
    EXPECT_TRUE(older.IsRegionActive());
    EXPECT_FALSE(older.GetDistortCameraFlag());
    ASSERT_EQ(older.GetPPList().Count(), 4);
    ASSERT_EQ(older.GetBikoList().Count(), 4);
    // These control points lie in object space, at 100 + x and 10 + y, because they are computed
    // by sending the image points through both matrices. The newer record stores plane coordinates
    // instead, such as 4 3 0.
    std::size_t i = 0;
    for (const KaPoint* p = older.GetPPList().First(); p; p = p->NextConst(), ++i) {
        EXPECT_EQ(p->GetId(), i + 1);
        EXPECT_NEAR(p->x, 100 + kControl[i].x, 1e-9);
        EXPECT_NEAR(p->z, 10 + kControl[i].y, 1e-9);
    }
    EXPECT_EQ(older.GetBikoList().GetPointList().Last()->GetId(), 4u);
    // The region comes from the record's own six numbers, so it has three vertices beside four
    // control points.
    EXPECT_EQ(older.GetRegion().Count(), 3);
}

// The measured points 5, 7, 8, 9 of a rectification by lines.
KaKaspTrafo LinesRectification()
{
    // Coordinates follow from the id, so point 7 is (7, 14) and a result shows which point it came
    // from. Id 6 is left out and serves as an unknown point.
    KaKaspTrafo kasp;
    for (const unsigned int id : {5u, 7u, 8u, 9u})
        kasp.GetBikoList().AddPoint(KaPoint(id, id * 1.0, id * 2.0));
    return kasp;
}

TEST(KaKaspParallelDef, LinesNeedTwoDifferentKnownPoints)
{
    KaKaspTrafo kasp = LinesRectification();
    KaKaspParallelDef& def = kasp.GetParallelDef();
    EXPECT_FALSE(def.HasData());
    // The order of the cases matters, since they build on one another: 7-5 fails because 5-7 has
    // been made before it. 5-5 joins a point to itself, and 5-6 names a point that is not in the
    // list. Two lines result, with the ids 1 and 2.
    const struct {
        std::uint32_t a, b;
        bool made;
    } cases[] = {{5, 5, false}, {5, 7, true}, {5, 7, false}, {7, 5, false}, {5, 6, false}, {8, 9, true}};
    for (const auto& c : cases)
        EXPECT_EQ(def.MakeDefLine(c.a, c.b) != nullptr, c.made) << c.a << "-" << c.b;
    EXPECT_TRUE(def.HasData());
    EXPECT_EQ(def.GetLines().Last()->GetId(), 2u);
    EXPECT_EQ(def.MakeDefLineFromLastTwoBikos(), nullptr) << "8 and 9 are joined";
    EXPECT_TRUE(def.HasDefLineWithLastBikos());
    EXPECT_TRUE(def.HasDefLineFromBikos(7, 1, false));
    EXPECT_FALSE(def.HasDefLineFromBikos(7, 8, true));
    EXPECT_FALSE(def.HasXAxisDef());
    // The last two measured points are now 9 and 11, which no line joins yet.
    kasp.GetBikoList().AddPoint(KaPoint(11, 3, 3));
    KaKaspDefLine* fromLast = def.MakeDefLineFromLastTwoBikos();
    ASSERT_NE(fromLast, nullptr);
    EXPECT_TRUE(fromLast->HasBothId(11, 9));
    fromLast->xAxis = 1;
    EXPECT_TRUE(def.HasXAxisDef());

    KaPoint a, b;
    ASSERT_TRUE(def.GetLine(a, b, def.GetLines().First()));
    EXPECT_EQ(a.GetId(), 5u);
    EXPECT_EQ(b.y, 14.0);
    KaLine3d line;
    ASSERT_TRUE(def.GetLine(line, def.GetLines().First()));
    EXPECT_EQ(line.getStart().x(), 5.0);
    EXPECT_FALSE(def.GetLine(a, b, nullptr));

    // A definition that stands outside a rectification has no list to look up points in, so no
    // pair of ids makes a valid line.
    const KaKaspParallelDef loose;
    EXPECT_FALSE(loose.IsDefLineValid(1, 2));
}

TEST(KaKaspParallelDef, ConstraintsBetweenLines)
{
    KaKaspTrafo kasp = LinesRectification();
    KaKaspParallelDef& def = kasp.GetParallelDef();
    // The lines get the ids 1 to 4 in this order. Below, 1-2 and 3-4 become the parallel pairs.
    def.MakeDefLine(5, 7);
    def.MakeDefLine(8, 9);
    def.MakeDefLine(5, 8);
    def.MakeDefLine(7, 9);
    using C = KaKaspDefLineConstraint;
    EXPECT_EQ(def.MakeConstraintDef(1, 1, C::Parallel), nullptr);
    EXPECT_EQ(def.MakeConstraintDef(1, 6, C::Parallel), nullptr);
    ASSERT_NE(def.MakeConstraintDef(1, 2, C::Parallel), nullptr);
    EXPECT_EQ(def.MakeConstraintDef(2, 1, C::Parallel), nullptr);
    EXPECT_FALSE(def.MakeLastTwoParallelConstraintsPerpendicular()) << "one constraint";
    ASSERT_NE(def.MakeConstraintDefFromLastTwoDefLines(C::Parallel), nullptr);
    EXPECT_EQ(def.MakeConstraintDefFromLastTwoDefLines(C::Parallel), nullptr);
    EXPECT_TRUE(def.HasConstraintDefFromLastTwoLines(C::None));
    EXPECT_FALSE(def.HasConstraintDef(1, 3, true, C::None));

    // Each line of the pair 1-2 gets a perpendicular constraint with each line of the pair 3-4,
    // which makes 2 * 2 = 4. The last two constraints are then perpendicular, so a second call
    // finds no two parallel ones there and fails.
    ASSERT_TRUE(def.MakeLastTwoParallelConstraintsPerpendicular());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> perpendicular;
    for (const C* c = def.GetConstraints().First(); c; c = c->NextConst()) {
        if (c->Constraint() == C::Perpendicular)
            perpendicular.emplace_back(c->firstLine, c->secondLine);
    }
    EXPECT_EQ(perpendicular, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_FALSE(def.MakeLastTwoParallelConstraintsPerpendicular()) << "the last two are perpendicular";

    KaPoint a, b;
    ASSERT_TRUE(def.GetConstraintLine(a, b, def.GetConstraints().First()));
    EXPECT_EQ(a.x, 6.0);
    EXPECT_EQ(b.x, 8.5);

    // Point 7 deleted: its lines 1 and 4 go, and every constraint on them.
    delete kasp.GetBikoList().GetPointList().Subtract(7u);
    def.CheckAndRepair();
    ASSERT_EQ(def.GetLines().Count(), 2);
    EXPECT_EQ(def.GetLines().First()->GetId(), 2u);
    EXPECT_EQ(def.GetLines().Last()->GetId(), 3u);
    ASSERT_EQ(def.GetConstraints().Count(), 1);
    EXPECT_TRUE(def.GetConstraints().First()->HasBothId(2, 3));
    def.Clear();
    EXPECT_FALSE(def.HasData());
    EXPECT_TRUE(def.GetConstraints().IsEmpty());
}

TEST(KaKaspParallelDef, WrittenDefinitionReadsBack)
{
    KaKaspTrafo kasp = LinesRectification();
    KaKaspParallelDef& def = kasp.GetParallelDef();
    // One third has no finite decimal form, so the exact comparison after reading holds only if
    // Write puts out enough digits.
    def.MakeDefLine(5, 7)->value = 1.0 / 3;
    def.MakeDefLine(8, 9)->xAxis = 1;
    def.MakeConstraintDef(1, 2, KaKaspDefLineConstraint::Perpendicular)->value = -2.5;
    std::ostringstream written;
    def.Write(written);

    PhotoText read;
    // This text contains no measured points, yet both lines are expected back: the check for known
    // points made by MakeDefLine does not stop them on reading.
    EXPECT_EQ(read.Read("KaPhoto { KASPPLANE { PARALLELDEF {\n" + written.str() + "} } }\n"), 0) << written.str();
    ASSERT_EQ(read.photos.Count(), 1);
    ASSERT_NE(read.photos.First()->FirstKaspTrafo(), nullptr);
    const KaKaspParallelDef& back = read.photos.First()->FirstKaspTrafo()->GetParallelDef();
    ASSERT_EQ(back.GetLines().Count(), 2);
    EXPECT_EQ(back.GetLines().First()->value, 1.0 / 3);
    EXPECT_TRUE(back.GetLines().Last()->HasBothId(8, 9));
    EXPECT_EQ(back.GetLines().Last()->xAxis, 1);
    ASSERT_EQ(back.GetConstraints().Count(), 1);
    EXPECT_EQ(back.GetConstraints().First()->Constraint(), KaKaspDefLineConstraint::Perpendicular);
    EXPECT_EQ(back.GetConstraints().First()->value, -2.5);
}

} // namespace
