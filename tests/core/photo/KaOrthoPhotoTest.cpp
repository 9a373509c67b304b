// Orthophotos and their plane infos: pixels to object space, the turned and mirrored display, records;
// and the pre transform of a photo whose displayed image was turned.

#include "core/photo/image/KaPhotoDesc.h"
#include "core/photo/image/KaRotatePhotoBase.h"
#include "core/photo/rectify/KaKaspPlaneInfoList.h"
#include "core/photo/rectify/KaOrthoPhoto.h"
#include "core/photo/rectify/KaOrthoPhotoList.h"
#include "core/photo/rectify/KaRectPlane.h"
#include "core/points/KaPointList.h"

#include "tests/core/photo/PhotoSamples.h"
#include "tests/core/photo/PhotoText.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// The checks are EXPECT, so a wrong x still lets y and z be reported. The tolerance is absolute
// and close to the rounding limit of coordinates around 100, so only inputs that are nearly exact
// in double can be compared here.
void ExpectPoint(const KaPoint& point, double x, double y, double z, const std::string& label)
{
    EXPECT_NEAR(point.x, x, 1e-12) << label;
    EXPECT_NEAR(point.y, y, 1e-12) << label;
    EXPECT_NEAR(point.z, z, 1e-12) << label;
}

// A rectification of the sample photo onto a wall, and the rectified plane of it: plane (u, v) lies at
// object (100 + u, 20, v); the plane's border is the rectification's region.
struct Wall {
    Wall()
    {
        MakeSamplePhoto(photo, false);
        kasp.SetId(4);
        kasp.SetName(L"Wand Nord");
        // Row by row: x = u + 100, y = w + 20, z = v, where w is the third plane coordinate, 0 on
        // the wall. Plane (0, 4, 0) therefore gives object (100, 20, 4).
        const double t[16] = {1, 0, 0, 100, 0, 0, 1, 20, 0, 1, 0, 0, 0, 0, 0, 1};
        kasp.SetTransMat(KaMatrix(t, 4, 4));
        // Only the first element spells out std::pair. It fixes the element type of the list, and
        // the other braces convert to it.
        for (const auto& [x, y] : {std::pair{-6.0, -4.0}, {6.0, -4.0}, {6.0, 5.0}, {-6.0, 5.0}})
            kasp.GetRegion().AddPoint(KaPoint(0, x, y));
        // The plane is built from the addresses of two members of this Wall, so the photo and the
        // rectification have to be filled before this point.
        plane = std::make_unique<KaRectPlane>(&photo, &kasp);
        // Has to follow the loop above, because the border is taken from the region's corners.
        plane->CalcKaspBorder();
    }

    // Orthophoto pixel (x, y) to plane (0.05 x − 2, 0.05 y + 1).
    static KaMatrix PixelToPlane()
    {
        // The offsets stand in the third column: pixel (40, 60) gives 0.05 * 40 - 2 = 0 and 0.05 *
        // 60 + 1 = 4.
        const double m[9] = {0.05, 0, -2, 0, 0.05, 1, 0, 0, 1};
        return KaMatrix(m, 3, 3);
    }

    // An orthophoto of 200 x 100 pixels covering 10 x 5 units of the wall.
    void MakeOrtho(KaOrthoPhoto& ortho) const
    {
        ortho.SetId(30);
        ortho.SetName(L"wall.tif");
        ortho.SetPixelRegion(KaRegion(0, 0, 200, 100));
        // Must agree with PixelToPlane and the pixel region: 200 pixels of 0.05 run from -2 to 8,
        // and 100 pixels from 1 to 6. Change one of the three and the corner and pixel size checks
        // no longer fit together.
        ortho.SetOrthoRegion(KaRegion(-2, 1, 8, 6));
        ortho.KaspPlaneList().Add(new KaKaspPlaneInfo(PixelToPlane(), plane.get()));
    }

    KaPhoto photo;
    KaKaspTrafo kasp;
    // Declared last so that it is destroyed first, while the photo and rectification it was built
    // from still exist.
    std::unique_ptr<KaRectPlane> plane;
};

// A plane info of the photo and rectification moving x by dx, over the square of side 10 at (x0, 0).
KaKaspPlaneInfo* ShiftPlane(unsigned int photoId, unsigned int kaspId, double dx, double x0)
{
    auto* plane = new KaKaspPlaneInfo;
    plane->SetPhoto(KaObject(photoId, L"Bild"));
    plane->SetKasp(KaObject(kaspId, L"Ebene"));
    KaMatrix t(4, 4);
    // A new matrix holds zeros, so without the identity all coordinates would collapse to zero
    // instead of only x being shifted.
    t.SetIdent();
    // Rows and columns count from one, so this is the x offset in the last column of the first
    // row.
    t.SetElem(1, 4, dx);
    plane->SetTransformation(t);
    // Two opposite corners are enough to describe the square: x0 = 20 covers x from 20 to 30 and y
    // from 0 to 10.
    plane->SetRange(KaPolygon(KaPoint(0, x0, 0), KaPoint(0, x0 + 10, 10)));
    return plane;
}

} // namespace

TEST(KaOrthoPhoto, KnownPixelOfTheWallLandsOnItsObjectPoint)
{
    const Wall wall;
    KaOrthoPhoto ortho;
    wall.MakeOrtho(ortho);
    const KaKaspPlaneInfo& info = *ortho.KaspPlaneList().First();
    // The ids and names come from the photo and rectification behind the plane; MakeOrtho never
    // sets them on the info itself.
    EXPECT_EQ(info.GetPhotoId(), 7u);
    EXPECT_EQ(info.GetPhoto().GetName(), L"/data/IMG_0007.JPG");
    EXPECT_EQ(info.GetKaspId(), 4u);
    EXPECT_EQ(info.GetKasp().GetName(), L"Wand Nord");
    EXPECT_EQ(info.GetRange().Count(), 4);
    // Exact comparison works because the border repeats the region's corners without any
    // arithmetic.
    EXPECT_EQ(info.GetRange().GetMin().x, -6.0);
    EXPECT_EQ(info.GetRange().GetMax().y, 5.0);

    // Pixel (40, 60) is plane (0, 4), object (100, 20, 4); every corner likewise.
    KaPoint pixel(1, 40, 60);
    // Transform overwrites the point with its object coordinates, so a fresh point is needed for
    // another try.
    ASSERT_TRUE(ortho.Transform(&pixel));
    ExpectPoint(pixel, 100, 20, 4, "pixel");
    KaPoint p1, p2, p3, p4;
    ASSERT_TRUE(ortho.GetImageCorners(&p1, &p2, &p3, &p4));
    // The corners go round the image. Pixel (0, 0) is plane (-2, 1), object (98, 20, 1); the next
    // ones are pixels (200, 0), (200, 100) and (0, 100).
    ExpectPoint(p1, 98, 20, 1, "p1");
    ExpectPoint(p2, 108, 20, 1, "p2");
    ExpectPoint(p3, 108, 20, 6, "p3");
    ExpectPoint(p4, 98, 20, 6, "p4");
    EXPECT_DOUBLE_EQ(ortho.GetPixelSize(), 0.05);

    // Displayed half turned, the same stored pixel sits at (160, 40).
    ortho.SetDigPictRot(2);
    // 200 - 160 = 40 and 100 - 40 = 60. Transform undoes the turn without the extra pixel that
    // AdjustPixelRotation adds; one pixel of difference would move the result by 0.05, far beyond
    // the tolerance.
    KaPoint turned(1, 160, 40);
    ASSERT_TRUE(ortho.Transform(&turned));
    ExpectPoint(turned, 100, 20, 4, "turned");

    // Without a rectification the plane info places nothing: the plane coordinates stay.
    const KaRectPlane bare(nullptr, nullptr);
    const KaKaspPlaneInfo loose(Wall::PixelToPlane(), &bare);
    KaPoint plain(0, 40, 60, 7);
    ASSERT_TRUE(loose.Transform(&plain));
    // Plane (0, 4) is left as the result, and the z of 7 passes through untouched.
    ExpectPoint(plain, 0, 4, 7, "no rectification");
    EXPECT_EQ(loose.GetPhotoId(), 0u);
    EXPECT_FALSE(ortho.Transform(nullptr));
}

TEST(KaOrthoPhoto, PixelRotationFollowsTheStoredOrthophotosOnePixelApart)
{
    KaOrthoPhoto ortho;
    // Width and height differ, so a turn that mixes them up gives a visibly wrong number.
    ortho.SetPixelRegion(KaRegion(0, 0, 100, 50));
    // Turning counts from 101 and 51, turning back from 100 and 50. Half a turn takes (10, 10) to
    // (101 - 10, 51 - 10) = (91, 41), and back to (100 - 91, 50 - 41) = (9, 9), so the round trip
    // loses a pixel on each turned axis. Mirroring uses 100 and 50 both ways and loses nothing.
    // Mirrors apply after the turn: (91, 41) becomes (9, 9). Rotation 5 counts as no turn and is
    // not reduced to 1.
    const struct {
        int rotation;
        int mirror;
        double x, y;       // AdjustPixelRotation of (10, 10)
        double backX, backY; // InvAdjustPixelRotation of that
    } cases[] = {
        {0, 0, 10, 10, 10, 10},
        {1, 0, 41, 10, 10, 9},
        {2, 0, 91, 41, 9, 9}, // the example the stored orthophotos were made with
        {3, 0, 10, 91, 9, 10},
        {0, KaOrthoPhoto::kMirrorX, 90, 10, 10, 10},
        {2, KaOrthoPhoto::kMirrorX | KaOrthoPhoto::kMirrorY, 9, 9, 9, 9},
        {5, KaOrthoPhoto::kMirrorY, 10, 40, 10, 10},
    };
    for (const auto& c : cases) {
        const std::string label = "rotation " + std::to_string(c.rotation) + " mirror " + std::to_string(c.mirror);
        ortho.SetDigPictRot(c.rotation);
        // The mirrors are only toggled here, and the orthophoto carries its state from case to
        // case. The XOR marks the bits that still differ; a pass corrects one of them, so the loop
        // ends after two passes at most.
        while (ortho.GetMirrorInfo() != c.mirror) {
            if ((ortho.GetMirrorInfo() ^ c.mirror) & KaOrthoPhoto::kMirrorX)
                ortho.ToggleMirrorX();
            else
                ortho.ToggleMirrorY();
        }
        KaPoint point(0, 10, 10);
        ortho.AdjustPixelRotation(&point);
        EXPECT_EQ(point.x, c.x) << label;
        EXPECT_EQ(point.y, c.y) << label;
        ortho.InvAdjustPixelRotation(&point);
        EXPECT_EQ(point.x, c.backX) << label;
        EXPECT_EQ(point.y, c.backY) << label;

        KaPointList list;
        list.Add(KaPoint(1, 10, 10));
        // The overload for lists has to move its points just as the single point version does.
        ortho.AdjustPixelRotation(&list);
        EXPECT_EQ(list.First()->x, c.x) << label;
    }
    // The last case left only the Y mirror on. This switches it off, and the two X toggles cancel
    // each other.
    ortho.ToggleMirrorY();
    ortho.ToggleMirrorX();
    ortho.ToggleMirrorX();
    EXPECT_EQ(ortho.GetMirrorInfo(), 0) << "toggled twice, a mirror is off again";
}

TEST(KaOrthoPhoto, PointOutsideEveryRangeIsOnlyMappedByALonePlaneInfo)
{
    KaOrthoPhoto ortho;
    // The range covers x from 0 to 10, so the point at x = 50 lies well outside it.
    ortho.KaspPlaneList().Add(ShiftPlane(3, 1, 100, 0));
    KaPoint outside(0, 50, 5);
    EXPECT_TRUE(ortho.Transform(&outside)) << "one plane info maps every point";
    EXPECT_EQ(outside.x, 150.0);

    // From the second plane info on, the ranges decide: 50 is in neither 0 to 10 nor 20 to 30, so
    // Transform fails and must leave the point alone, while 25 is in the second and becomes 25 +
    // 200 = 225.
    ortho.KaspPlaneList().Add(ShiftPlane(3, 2, 200, 20));
    KaPoint again(0, 50, 5);
    EXPECT_FALSE(ortho.Transform(&again));
    EXPECT_EQ(again.x, 50.0);
    KaPoint second(0, 25, 5);
    EXPECT_TRUE(ortho.Transform(&second));
    EXPECT_EQ(second.x, 225.0);

    // A reference to the live list, so it also sees the plane info added on the next line.
    const KaKaspPlaneInfoList& planes = ortho.KaspPlaneList();
    ortho.KaspPlaneList().Add(ShiftPlane(4, 8, 0, 40));
    // A rectification id of 0 matches whatever the plane info holds, and the first match in list
    // order wins.
    EXPECT_EQ(planes.FindPlane(3, 0), planes.First()) << "any rectification of photo 3";
    EXPECT_EQ(planes.FindPlane(3, 2), planes.Get(1));
    EXPECT_EQ(planes.FindPlane(4, 2), nullptr);
    EXPECT_EQ(planes.FindPlane(KaPoint(0, 45, 5)), planes.Last());
    // x = 15 falls into the gap between the ranges 0 to 10 and 20 to 30.
    EXPECT_EQ(planes.FindPlane(KaPoint(0, 15, 5)), nullptr);

    KaOrthoPhoto empty;
    KaPoint a, b, c, d;
    // Without a plane info there is nothing to map the corners with, so the call reports failure.
    EXPECT_FALSE(empty.GetImageCorners(&a, &b, &c, &d));
    KaPoint untouched(0, 1, 2);
    EXPECT_FALSE(empty.Transform(&untouched));
}

TEST(KaOrthoPhoto, CopyStartsWithoutPlaneInfosAssignmentTakesThem)
{
    KaOrthoPhoto source(12);
    // The values set here differ from those of a new orthophoto, so a field that is reset can be
    // told from one that is copied.
    source.KaspPlaneList().Add(ShiftPlane(3, 1, 100, 0));
    source.SetStatPixel(5000);
    source.SetStatTime(2.5);
    source.SetOrthoRegion(KaRegion(0, 0, 10, 5));
    source.SetMaxAngle(15);
    source.ToggleMirrorY();
    source.SetComment(L"Ost");

    // The copy constructor keeps id, comment and mirroring but puts the rectification results back
    // to their starting values: no plane infos, angle 9, pixel count 0, time 1 and an empty
    // region. Assignment below takes them all.
    const KaOrthoPhoto copy(source);
    EXPECT_EQ(copy.GetId(), 12u);
    EXPECT_EQ(copy.GetComment(), L"Ost");
    EXPECT_TRUE(copy.KaspPlaneList().IsEmpty());
    EXPECT_EQ(copy.GetMaxAngle(), 9.0);
    EXPECT_EQ(copy.GetStatPixel(), 0);
    EXPECT_EQ(copy.GetStatTime(), 1.0);
    EXPECT_EQ(copy.GetOrthoRegion().Width(), 0.0);
    EXPECT_EQ(copy.GetMirrorInfo(), KaOrthoPhoto::kMirrorY);

    KaOrthoPhoto assigned;
    // Gives the target a plane info of its own, to show that assignment replaces the list instead
    // of appending to it.
    assigned.KaspPlaneList().Add(ShiftPlane(9, 9, 9, 9));
    assigned = source;
    ASSERT_EQ(assigned.KaspPlaneList().Count(), 1);
    EXPECT_EQ(assigned.KaspPlaneList().First()->GetPhotoId(), 3u);
    // The plane infos are duplicated, so the two orthophotos do not share one object.
    EXPECT_NE(assigned.KaspPlaneList().First(), source.KaspPlaneList().First());
    EXPECT_EQ(assigned.GetMaxAngle(), 15.0);
    EXPECT_EQ(assigned.GetStatPixel(), 5000);
    EXPECT_EQ(assigned.GetStatTime(), 2.5);
    EXPECT_EQ(assigned.GetOrthoRegion().Width(), 10.0);
    EXPECT_TRUE(assigned.IsOrthoPhoto());
    EXPECT_TRUE(KaPhotoDesc(&assigned).isOrthoPhoto);
    EXPECT_TRUE(assigned.IsDigital());

    // 200 pixels over 10 units; a region without pixels counts one.
    assigned.SetPixelRegion(KaRegion(0, 0, 200, 100));
    EXPECT_DOUBLE_EQ(assigned.GetPixelSize(), 0.05);
    assigned.SetPixelRegion(KaRegion());
    // The width of 10 units is divided by one pixel instead of by zero.
    EXPECT_DOUBLE_EQ(assigned.GetPixelSize(), 10.0);
}

using OrthoRecord = RecordItemTest;

TEST_F(OrthoRecord, OrthophotosAndPlaneInfosRoundTrip)
{
    const Wall wall;
    KaOrthoPhotoList written;
    for (unsigned int id : {30u, 31u}) {
        auto* ortho = new KaOrthoPhoto;
        wall.MakeOrtho(*ortho);
        // Replaces the id 30 that MakeOrtho gave, so the two records can be told apart.
        ortho->SetId(id);
        ortho->SetFlag(0x24);
        ortho->SetComment(L"Fassade \"S\u00FCd\"");
        ortho->SetStatPixel(20000);
        ortho->SetStatTime(0.75);
        ortho->SetScale(50);
        ortho->SetMaxAngle(12);
        ortho->SetDigPictRot(3);
        ortho->ToggleMirrorX();
        // A second plane info besides the one from MakeOrtho, so the nested list is read back with
        // more than one entry and its order can be checked.
        ortho->KaspPlaneList().Add(ShiftPlane(5, 6, 7, 8));
        written.Add(ortho);
    }
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    KaOrthoPhotoList read;
    ASSERT_TRUE(read.ReadV9(&reader));
    // The reader has to use up exactly what was written; leftover bytes would mean that reading
    // and writing disagree about the format.
    EXPECT_TRUE(reader.Eof());
    ASSERT_EQ(read.Count(), 2);
    const KaOrthoPhoto* w = written.First();
    // Both lists are walked in step. The count was asserted first because w is dereferenced
    // without a check of its own.
    for (const KaOrthoPhoto* r = read.First(); r; r = r->NextConst(), w = w->NextConst()) {
        EXPECT_EQ(r->GetId(), w->GetId());
        EXPECT_EQ(r->GetName(), L"wall.tif");
        EXPECT_EQ(r->GetFlag(), 0x24);
        EXPECT_EQ(r->GetComment(), w->GetComment());
        EXPECT_EQ(r->GetStatPixel(), 20000);
        EXPECT_EQ(r->GetStatTime(), 0.75);
        EXPECT_EQ(r->GetScale(), 50.0);
        EXPECT_EQ(r->GetMaxAngle(), 12.0);
        EXPECT_EQ(r->GetDigPictRot(), 3);
        EXPECT_EQ(r->GetMirrorInfo(), KaOrthoPhoto::kMirrorX);
        EXPECT_TRUE(r->GetPixelRegion() == w->GetPixelRegion());
        EXPECT_TRUE(r->GetOrthoRegion() == w->GetOrthoRegion());
        ASSERT_EQ(r->KaspPlaneList().Count(), 2);
        const KaKaspPlaneInfo& first = *r->KaspPlaneList().First();
        EXPECT_EQ(first.GetPhoto().GetName(), L"/data/IMG_0007.JPG");
        EXPECT_EQ(first.GetKaspId(), 4u);
        EXPECT_EQ(first.GetTransformation().AsString(), w->KaspPlaneList().First()->GetTransformation().AsString());
        EXPECT_EQ(first.GetRange().Count(), 4);
        EXPECT_EQ(r->KaspPlaneList().Last()->GetKasp().GetName(), L"Ebene");
    }

    // The smallest records.
    const KaOrthoPhoto empty;
    WriteItem([&](CZipWrapper& z) { empty.WriteV9(&z); });
    // The constants have to equal the size of a record written from an empty object. Adding a
    // field to either record means raising its constant too.
    EXPECT_EQ(reader.ReadBytesLeft(), KaOrthoPhoto::kMinRecordSize);
    const KaKaspPlaneInfo plane;
    WriteItem([&](CZipWrapper& z) { plane.WriteV9(&z); });
    EXPECT_EQ(reader.ReadBytesLeft(), KaKaspPlaneInfo::kMinRecordSize);

    // An orthophoto cut short is refused and stays as it was.
    WriteItem([&](CZipWrapper& z) { written.First()->WriteV9(&z); });
    const std::string one = RestOfItem();
    // Steps of 37 bytes sample cuts throughout the record without trying them all. The cut stays
    // below the full size, so a complete record is never offered, and a cut of 0 tests an empty
    // item.
    for (std::size_t cut = 0; cut < one.size(); cut += 37) {
        WriteBytes(one, cut);
        // Built anew for each cut with an id and a plane info of its own, so anything taken over
        // from a half-read record would show.
        KaOrthoPhoto ortho(5);
        ortho.KaspPlaneList().Add(ShiftPlane(1, 1, 1, 1));
        EXPECT_FALSE(ortho.ReadV9(&reader)) << cut;
        EXPECT_EQ(ortho.GetId(), 5u) << cut;
        EXPECT_EQ(ortho.KaspPlaneList().Count(), 1) << cut;
    }
}

TEST(KaOrthoPhotoText, ReadsTheKeywordsAndPlaneInfos)
{
    // Values may stand bare or in braces, as PIXELSIZE and OBJECTSIZE show. TRANSFORMATION gives
    // its rows and columns before the 16 values, and KASPRANGE lists four corners as x y pairs.
    // The second PLANEINFO names only its ids, so its matrix stays as constructed.
    const std::string text = "KaOrthoPhoto {\n"
                             "  ID 30 \"wall.tif\"\n"
                             "  COMMENT \"Fassade\"\n"
                             "  RECTPIXEL 20000\n"
                             "  TIME 0.5\n"
                             "  SCALE 50\n"
                             "  PLANEANGLE 12.5\n"
                             "  DIGITALROT 2\n"
                             "  MIRROR 3\n"
                             "  PIXELSIZE 0 0 200 100\n"
                             "  OBJECTSIZE { -2 1 8 6 }\n"
                             "  PLANEINFO {\n"
                             "    PHOTOID 7 \"IMG_0007.JPG\"\n"
                             "    KASPID { 4 \"Wand\" }\n"
                             "    TRANSFORMATION { 4 4 1 0 0 100 0 0 1 20 0 1 0 0 0 0 0 1 }\n"
                             "    KASPRANGE { 0 0 200 0 200 100 0 100 }\n"
                             "  }\n"
                             "  PLANEINFO { PHOTOID 8 \"b\" KASPID 1 \"c\" }\n"
                             "}\n";
    PhotoRecordsText<KaOrthoPhotoList> read("KaOrthoPhoto");
    EXPECT_EQ(read.Read(text), 0);
    ASSERT_EQ(read.photos.Count(), 1);
    const KaOrthoPhoto& ortho = *read.photos.First();
    EXPECT_EQ(ortho.GetId(), 30u);
    EXPECT_EQ(ortho.GetName(), L"wall.tif");
    EXPECT_EQ(ortho.GetComment(), L"Fassade");
    EXPECT_EQ(ortho.GetStatPixel(), 20000);
    EXPECT_EQ(ortho.GetStatTime(), 0.5);
    EXPECT_EQ(ortho.GetScale(), 50.0);
    EXPECT_EQ(ortho.GetMaxAngle(), 12.5);
    EXPECT_EQ(ortho.GetDigPictRot(), 2);
    EXPECT_EQ(ortho.GetMirrorInfo(), 3);
    EXPECT_EQ(ortho.GetPixelRegion().Right(), 200.0);
    EXPECT_EQ(ortho.GetOrthoRegion().Left(), -2.0);
    ASSERT_EQ(ortho.KaspPlaneList().Count(), 2);
    const KaKaspPlaneInfo& plane = *ortho.KaspPlaneList().First();
    EXPECT_EQ(plane.GetPhotoId(), 7u);
    EXPECT_EQ(plane.GetKasp().GetName(), L"Wand");
    EXPECT_EQ(plane.GetRange().Count(), 4);
    KaPoint point(0, 3, 4);
    ASSERT_TRUE(plane.Transform(&point));
    // The same matrix as the wall's: 3 + 100, 0 + 20, and the plane's 4 as height.
    ExpectPoint(point, 103, 20, 4, "read plane info");
    EXPECT_EQ(ortho.KaspPlaneList().Last()->GetTransformation().AsString(), KaMatrix(4, 4).AsString())
        << "zero until a reader fills it";
}

namespace {

// Turns the displayed image of a photo.
class TurnPhoto : public KaRotatePhotoBase {
public:
    using KaRotatePhotoBase::KaRotatePhotoBase;
    // Hands the number on unchecked, so that values such as 4 and -1 reach the base class, which
    // has to ignore them.
    void Turn(int quarterTurns) { AdjustReseauOrKaspTrafo(0, quarterTurns); }
};

} // namespace

TEST(KaRotatePhotoBase, TurnedPixelsKeepTheirImagePoints)
{
    // Where a pixel (x, y) of a W x H image lies after the turn.
    const double w = 4000;
    const double h = 3000;
    const struct {
        int quarterTurns;
        double regionX, regionY;
        // A plain function pointer, so the lambdas cannot capture w and h and repeat 4000 and 3000
        // as literals. Keep them in line with the constants above.
        KaPoint (*turn)(double x, double y);
    } cases[] = {
        {1, 3000, 4000, [](double x, double y) { return KaPoint(0, 3000 - y, x); }},
        {2, 4000, 3000, [](double x, double y) { return KaPoint(0, 4000 - x, 3000 - y); }},
        {3, 3000, 4000, [](double x, double y) { return KaPoint(0, y, 4000 - x); }},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.quarterTurns) + " quarter turns";
        KaPhoto photo;
        MakeSamplePhoto(photo, false, false);
        KaReseauTrafo pre = SamplePreTrafo();
        // Four different coefficients, none of them zero, so one that is swapped or given the
        // wrong sign moves the image points.
        pre.Set(-12.5, 0.006, -8.5, 0.0002);
        photo.SetReseauPreTrafo(pre);
        TurnPhoto(&photo).Turn(c.quarterTurns);
        // An odd number of quarter turns swaps the region's width and height; a half turn leaves
        // them as they were.
        EXPECT_EQ(photo.GetPixelRegion().Right(), c.regionX) << label;
        EXPECT_EQ(photo.GetPixelRegion().Top(), c.regionY) << label;
        // A turn by quarters needs no more than a Helmert transformation can hold, so the type
        // must not change.
        EXPECT_EQ(photo.GetReseauPreTrafo().GetType(), KaTrafo2DHelmert) << label;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {1234.5, 2500.25}, {w, h}}) {
            KaPoint before(0, x, y);
            KaPoint after = c.turn(x, y);
            // Only the untouched pre transform matters for the comparison, so this photo needs no
            // other data. For one quarter turn, pixel (1234.5, 2500.25) becomes (499.75, 1234.5),
            // and both must reach the same image point through their own transform.
            KaPhoto original;
            original.SetReseauPreTrafo(pre);
            original.ConvertBiko(&before, KaBikoPreTrafo);
            photo.ConvertBiko(&after, KaBikoPreTrafo);
            EXPECT_NEAR(after.x, before.x, 1e-9) << label << " at " << x << ", " << y;
            EXPECT_NEAR(after.y, before.y, 1e-9) << label << " at " << x << ", " << y;
        }
    }

    // No turn, a number outside 0 to 3, an inactive photo or an orthophoto: nothing changes.
    KaPhoto inactive;
    MakeSamplePhoto(inactive, false, false);
    inactive.SetActiveFlag(KaPhotoInactive);
    KaOrthoPhoto ortho;
    // Made active so that being an orthophoto is the only reason left for refusing the turn.
    ortho.SetActiveFlag(KaPhotoActive);
    ortho.SetPixelRegion(KaRegion(0, 0, 4000, 3000));
    KaPhoto active;
    MakeSamplePhoto(active, false, false);
    // The list needs a single element type, so the orthophoto's pointer has to be cast to the base
    // class.
    for (KaPhoto* photo : {static_cast<KaPhoto*>(&inactive), static_cast<KaPhoto*>(&ortho), &active}) {
        TurnPhoto turn(photo);
        for (int quarterTurns : {0, 4, -1}) {
            turn.Turn(quarterTurns);
            EXPECT_EQ(photo->GetPixelRegion().Right(), 4000.0);
        }
        // A single quarter turn is valid for the active photo and would really change it, so it is
        // tried only on the two that must refuse it.
        if (photo != &active)
            turn.Turn(1);
        EXPECT_EQ(photo->GetPixelRegion().Right(), 4000.0);
        // The sample photos start with -12 as their first coefficient; the orthophoto was never
        // given a pre transform and stays at 0.
        EXPECT_EQ(photo->GetReseauPreTrafo().GetCoefficient(0), photo == &ortho ? 0.0 : -12.0);
    }
    active.SetDigPictRot(3);
    EXPECT_EQ(TurnPhoto(&active).GetRotation(), 3);
    // Without a photo the rotation reads as 0, so the constructor has to accept a null pointer.
    EXPECT_EQ(TurnPhoto(nullptr).GetRotation(), 0);
}
