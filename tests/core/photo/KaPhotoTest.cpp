// The photo's own operations: copies, image-measurement lists, rectifications, derived measures, rescaling,
// texts and the distance bookkeeping of photo lists.

#include "core/objects/KaAttribute.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoDesc.h"
#include "core/photo/image/KaPhotoList.h"

#include "tests/core/photo/PhotoSamples.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>

namespace {

TEST(KaPhoto, SuggestsAnIdFromTheDigitsOfTheFileName)
{
    // All digits of the file name are strung together, those of the extension included:
    // IMG_0012.JP2 gives 0012 and 2, read as 122. Digits of the directories don't count. A number
    // too large for an int stops at INT_MAX. With validOnly the result must lie between 1 and
    // 1073741823, and anything outside becomes 1. A null path counts as a name without digits.
    const struct {
        const wchar_t* path;
        bool validOnly;
        int id;
    } cases[] = {
        {L"IMG_0012.JP2", false, 122},
        {L"C:\\Bilder2024\\Nord.jpg", false, 0},
        {L"C:\\Bilder2024\\Nord.jpg", true, 1},
        {L"/fotos/a1b2c3", false, 123},
        {L"/fotos/99999999999.jpg", false, INT_MAX},
        {L"/fotos/99999999999.jpg", true, 1},
        {L"1073741823.tif", true, 1073741823},
        {L"1073741824.tif", true, 1},
        {L"000.tif", true, 1},
        {nullptr, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaPhoto::SuggestIdFromFilename(c.path, c.validOnly), c.id) << (c.path ? c.path : L"null");
}

TEST(KaPhoto, GuiStringNamesThePhoto)
{
    // An analog photo is named by its comment, a digital one by its file name.
    KaPhoto analog(12, L"alt.tif");
    analog.SetPhototype(KaPhotoAnalog);
    analog.SetComment(L"Nord");
    KaPhoto digital(13, L"IMG_13.JPG");
    // The "::" prefix needs both an oriented photo and the mark argument; either one alone leaves
    // it out.
    const struct {
        KaPhoto* photo;
        bool oriented, mark;
        std::wstring text;
    } cases[] = {
        {&analog, true, true, L":: 12 - Nord"}, {&analog, true, false, L"12 - Nord"},
        {&analog, false, true, L"12 - Nord"},   {&digital, true, true, L":: 13 - IMG_13.JPG"},
        {nullptr, false, true, L"??"},
    };
    for (const auto& c : cases) {
        // The two photos are shared between the cases, so the orientation is set anew before each
        // call. The null case has nothing to set.
        if (c.photo)
            c.photo->SetHasAOR(c.oriented);
        EXPECT_EQ(KaPhoto::GuiString(c.photo, c.mark), c.text);
    }
    const KaPhotoDesc desc(&digital);
    EXPECT_EQ(desc.photoId, 13u);
    EXPECT_FALSE(desc.isOrthoPhoto || desc.isPanorama);
    EXPECT_EQ(KaPhotoDesc(nullptr).photoId, 0u);
}

TEST(KaPhoto, CopyTakesTheOwnValuesButNotTheLists)
{
    // The source gets a value in every place the copy is expected to leave out, so that a zero or
    // an empty list in the target can't come from an empty source.
    KaPhoto source;
    MakeSamplePhoto(source, false);
    SetSampleModelCamera(source);
    source.SetFlag(0x10);
    source.AddImo(KaPoint(1, 2, 3), KaBikoPreTrafo);
    source.AddMeasure(KaPoint(2, 2, 3), KaBikoPreTrafo);
    source.AddKaspTrafo(new KaKaspTrafo, true);
    source.AddAttribute(new KaAttribute(L"Farbe"));
    source.AktBikoId() = 9;
    source.SetExposureDistance(2.5);

    // The target starts with its own point, attribute and Temp point, because assignment has to
    // empty the first two lists and leave the third alone.
    KaPhoto target(99);
    target.AddImo(KaPoint(5, 0, 0), KaBikoPreTrafo);
    target.AddAttribute(new KaAttribute(L"alt"));
    target.GetTempList().Add(KaPoint(6));
    target = source;
    EXPECT_EQ(target.GetId(), 7u);
    EXPECT_EQ(target.GetName(), source.GetName());
    EXPECT_EQ(target.GetFlag(), 0);
    EXPECT_EQ(target.CountImo(), 0);
    EXPECT_EQ(target.CountMeasure(), 0);
    EXPECT_EQ(target.GetKaspList().Count(), 0);
    EXPECT_EQ(target.FirstAttribute(), nullptr);
    EXPECT_EQ(target.GetTempList().Count(), 1) << "the Temp list stays";
    EXPECT_EQ(target.AktBikoId(), 0u);
    // The id counter is copied although the rectification list is not: the source handed out id 1,
    // so the copy goes on from 1 with an empty list.
    EXPECT_EQ(target.GetLastKaspId(), 1);
    EXPECT_EQ(target.GetExposureDistance(), 2.5);
    EXPECT_EQ(target.GetRotAOR().AsString(), source.GetRotAOR().AsString());
    // The camera corrects through the copy's own pixel grid, as the source's does through its.
    ASSERT_NE(target.GetCamera().GetCamPair(), nullptr);
    // The same pixel goes through both cameras. Adjust changes its arguments in place, hence the
    // separate pair for the source.
    double x = 10, y = 7, sx = 10, sy = 7;
    target.GetCamera().Adjust(x, y);
    source.GetCamera().Adjust(sx, sy);
    EXPECT_NEAR(x, sx, 1e-12);

    // The copy constructor has to follow the same rule as the assignment.
    const KaPhoto copy(source);
    EXPECT_EQ(copy.GetId(), 7u);
    EXPECT_EQ(copy.CountImo(), 0);
}

TEST(KaPhoto, ImageMeasurementsAreConvertedAndReplacedById)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    // The sample has its centre at pixel (2000, 1500) and a pixel size of about 0.006, so (1000 -
    // 2000) * 0.006 = -6 and (500 - 1500) * 0.006 = -6.
    KaPoint* first = photo.AddImo(KaPoint(3, 1000, 500), KaBikoPixelToBiko);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->x, -6.0, 0.01);
    EXPECT_NEAR(first->y, -6.0, 0.03);
    EXPECT_EQ(first->GetPhotoNumber(), 7u);
    photo.AddImo(KaPoint(4, 2000, 1500), KaBikoPreTrafo);
    // FindSortedImo works on the index made here, and a later change of the list invalidates that
    // index.
    photo.SetImoSorted();
    ASSERT_EQ(photo.FindSortedImo(3), first);

    // Replacing point 3 drops the index, which would still hold the deleted point.
    KaPoint* second = photo.AddImo(KaPoint(3, 0, 0), KaBikoPreTrafo);
    EXPECT_EQ(photo.CountImo(), 2);
    EXPECT_EQ(photo.FindImo(3), second);
    EXPECT_EQ(photo.FindSortedImo(3), nullptr);
    // AddImoFast doesn't look for an existing id, so a second point 3 joins the list and the count
    // rises from 2 to 3.
    photo.AddImoFast(KaPoint(3, 0, 0), KaBikoPreTrafo);
    EXPECT_EQ(photo.CountImo(), 3);

    // Into the Measure list: all, some with their sources, one by id converted on arrival.
    photo.CopyImoToMeasure(false, nullptr);
    EXPECT_EQ(photo.CountMeasure(), 3);
    const std::set<unsigned int> ids{4};
    // With true the three earlier copies are dropped first, leaving only point 4. With false, as
    // below, the copy is appended even though its id is already there, which makes 2.
    photo.CopyImoToMeasure(true, &ids);
    ASSERT_EQ(photo.CountMeasure(), 1);
    EXPECT_EQ(photo.FirstMeasure()->GetSecondLink(), photo.FindImo(4));
    photo.CopyImoToMeasure(false, &ids);
    EXPECT_EQ(photo.CountMeasure(), 2);
    // The index is built just before the move, to show that the arriving point drops it: the
    // sorted search then finds nothing, while the plain search still does.
    photo.SetMeasureSorted();
    photo.MoveImoToMeasure(4, KaBikoToPixel);
    EXPECT_EQ(photo.FindSortedMeasure(4), nullptr);
    ASSERT_NE(photo.FindMeasure(4), nullptr);
    EXPECT_NEAR(photo.FindMeasure(4)->x, 2000, 5.0) << "the image centre in pixels";
    EXPECT_NEAR(photo.FindMeasure(4)->y, 1500, 5.0) << "the image centre in pixels";
    EXPECT_EQ(photo.FindImo(4), nullptr);
    // Moving an id that the image list doesn't hold is tolerated and changes nothing checked here.
    photo.MoveImoToMeasure(77, KaBikoToPixel);
    // Only the two points 3 are left in the image list, yet 5 is the next free id: number 4 stays
    // taken after its point moved to the Measure list.
    EXPECT_EQ(photo.GetFreeBikoId(), 5u);

    photo.SetId(8);
    // The points were stamped with photo number 7 when they were added. After a change of the
    // photo's id this call renews both their number and their link to the photo.
    photo.SetPhotoIdToImoList();
    EXPECT_EQ(photo.FirstImo()->GetPhotoNumber(), 8u);
    EXPECT_EQ(photo.FirstImo()->GetPhotoLink(), &photo);
    // The image and Measure lists trade places by way of Temp. The image list must be emptied into
    // Temp first, or its two points would mix with those arriving from Measure.
    photo.MoveImoToTemp();
    photo.MoveMeasureToImo();
    EXPECT_EQ(photo.GetTempList().Count(), 2);
    EXPECT_EQ(photo.CountMeasure(), 0);
    photo.MoveTempToMeasure();
    EXPECT_EQ(photo.CountMeasure(), 2);
}

TEST(KaPhoto, RectificationsGetIdsAndAreFoundByRegion)
{
    KaPhoto photo;
    auto* a = photo.AddKaspTrafo(new KaKaspTrafo, true);
    auto* b = photo.AddKaspTrafo(new KaKaspTrafo, true);
    // Passing an object instead of a pointer adds a copy, so the same one can be added twice: with
    // false it keeps its id 3, with true it gets the next free one.
    KaKaspTrafo given;
    given.SetId(3);
    photo.AddKaspTrafo(given, false);
    auto* c = photo.AddKaspTrafo(given, true);
    EXPECT_EQ(a->GetId(), 1u);
    EXPECT_EQ(b->GetId(), 2u);
    EXPECT_EQ(c->GetId(), 4u) << "3 is taken";
    EXPECT_EQ(photo.GetLastKaspId(), 4);
    // The counter advances by the given amount and the new value is returned: 4 + 3 = 7.
    EXPECT_EQ(photo.IncLastKaspId(3), 7);
    EXPECT_EQ(photo.SubtractKaspTrafo(9), nullptr);

    // a: left half, active; b: right half; the others without region, c active.
    a->GetRegion().AddPoint(KaPoint(0, -10, -10));
    a->GetRegion().AddPoint(KaPoint(0, 0, -10));
    a->GetRegion().AddPoint(KaPoint(0, 0, 10));
    a->GetRegion().AddPoint(KaPoint(0, -10, 10));
    a->SetActive(true);
    // Region b is a triangle. Its slanted edge runs from (0, -10) to (10, 10) and passes x = 5 at
    // y = 0, so the point (5, -2) lies just inside.
    b->GetRegion().AddPoint(KaPoint(0, 0, -10));
    b->GetRegion().AddPoint(KaPoint(0, 10, -10));
    b->GetRegion().AddPoint(KaPoint(0, 10, 10));
    c->SetActive(true);
    const KaPoint left(0, -5, 0);
    const KaPoint right(0, 5, -2);
    // A rectification without region matches everywhere. The left point therefore counts a, 3 and
    // c, of which a and c are active; the right point counts b, 3 and c.
    EXPECT_EQ(photo.CountKaspTrafo(&left, false), 3);
    EXPECT_EQ(photo.CountKaspTrafo(&left, true), 2);
    EXPECT_EQ(photo.CountKaspTrafo(&right, false), 3);
    // The second argument is the entry to continue after, null for the start of the list. The
    // first match in list order wins: b for the right point, or c when only active ones are
    // wanted. After a, the left point skips b and reaches 3; after c nothing is left.
    EXPECT_EQ(photo.GetKaspTrafo(&right, nullptr, false), b);
    EXPECT_EQ(photo.GetKaspTrafo(&right, nullptr, true), c);
    EXPECT_EQ(photo.GetKaspTrafo(&left, a, false)->GetId(), 3u);
    EXPECT_EQ(photo.GetKaspTrafo(&left, c, false), nullptr);
    EXPECT_TRUE(HasKaspRegion(a));
    EXPECT_FALSE(HasKaspRegion(c));
    EXPECT_TRUE(IsKaspActive(c));
    EXPECT_FALSE(IsKaspActive(nullptr));
}

TEST(KaPhoto, PixelHeightFollowsThePixelRegion)
{
    KaPhoto photo;
    // The height is cut to whole pixels before the flip: 3000.7 becomes 3000, and 3000 - 100 =
    // 2900. Rounding would give 2901.
    photo.SetPixelRegion(KaRegion(0, 0, 4000, 3000.7));
    KaPoint point(1, 10, 100);
    photo.PixelRks_Lks(&point);
    EXPECT_EQ(point.y, 2900.0);

    // A new region has to take effect at once: 600 - 100 = 500. A height remembered from the first
    // region would still give 2900.
    photo.SetPixelRegion(KaRegion(0, 0, 800, 600));
    point.y = 100;
    photo.PixelRks_Lks(&point);
    EXPECT_EQ(point.y, 500.0);

    // Doubling the pixels doubles the height too, so 1200 - 100 = 1100.
    ASSERT_TRUE(photo.RescaleTo(2.0));
    point.y = 100;
    photo.PixelRks_Lks(&point);
    EXPECT_EQ(point.y, 1100.0);
}

TEST(KaPhoto, RescalingKeepsImageCoordinatesOfThePixels)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    const double size = photo.GetPixelSize();
    EXPECT_NEAR(size, 0.006, 1e-4);
    EXPECT_NEAR(photo.GetPixelSizeX(), 0.006, 1e-4);
    // A factor of zero is refused.
    EXPECT_FALSE(photo.RescaleTo(0.0));
    KaPoint before(1, 1000, 800);
    photo.ConvertBiko(&before, KaBikoPixelToBiko);

    // With one factor the pixel grid changes and the image coordinates stay: pixel (1000, 800)
    // becomes (2000, 1600) and must convert to the same image position as before.
    ASSERT_TRUE(photo.RescaleTo(2.0));
    EXPECT_EQ(photo.GetPixelRegion().Right(), 8000.0);
    EXPECT_EQ(photo.GetReseauPreTrafo().GetType(), KaTrafo2DHelmert);
    EXPECT_NEAR(photo.GetPixelSize(), size / 2, 1e-12) << "twice the pixels, each half as large";
    KaPoint after(1, 2000, 1600);
    photo.ConvertBiko(&after, KaBikoPixelToBiko);
    EXPECT_NEAR(after.x, before.x, 1e-12);
    EXPECT_NEAR(after.y, before.y, 1e-12);

    // Image coordinates scaled; the image points stay on their pixels.
    photo.SetReseauMainTrafo([] {
        KaReseauTrafo affine;
        affine.Set(0.01, 1.0, 0.0, -0.02, 0.0, 1.0);
        return affine;
    }());
    const KaRegion region = photo.GetBikoRegion();
    // The point goes straight into the list, so it is stored as the image coordinate (3, -2)
    // without a conversion on arrival.
    photo.GetImoList().Add(KaPoint(1, 3, -2));
    KaPoint pixel = *photo.FirstImo();
    ASSERT_TRUE(photo.ConvertBiko(&pixel, KaBikoToPixel));
    // With two factors the pixels stay and the image coordinates are scaled, x by 2 and y by 0.5.
    // The point (3, -2) becomes (6, -1), and the transformations have to follow so that it still
    // falls on its old pixel.
    ASSERT_TRUE(photo.RescaleTo(2.0, 0.5));
    EXPECT_EQ(photo.GetBikoRegion().Right(), region.Right() * 2);
    EXPECT_EQ(photo.GetBikoRegion().Top(), region.Top() * 0.5);
    KaPoint pixelAfter = *photo.FirstImo();
    ASSERT_TRUE(photo.ConvertBiko(&pixelAfter, KaBikoToPixel));
    EXPECT_NEAR(pixelAfter.x, pixel.x, 1e-7);
    EXPECT_NEAR(pixelAfter.y, pixel.y, 1e-7);
    EXPECT_NEAR(photo.FirstImo()->x, 6.0, 1e-9);
    EXPECT_NEAR(photo.FirstImo()->y, -1.0, 1e-9);
    EXPECT_FALSE(photo.RescaleTo(2.0, 0.0));

    // The same factors that worked above are refused for the sample made with true.
    KaPhoto poly;
    MakeSamplePhoto(poly, true);
    EXPECT_FALSE(poly.RescaleTo(2.0, 0.5));
}

TEST(KaPhoto, DerivedMeasures)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    // The image measures 24 by 18, so its diagonal is 30 and the radius 0.55 * 30 = 16.5, a tenth
    // more than half the diagonal.
    EXPECT_NEAR(photo.GetMaxBikoRadius(), 0.55 * 30, 1e-12);
    EXPECT_NEAR(photo.GetPhotoPixelScale(), (4000.0 / 24 + 3000.0 / 18) / 2, 1e-9);
    // 6 becomes 6000 in the smaller unit, and 6000 divided by the image width of 24 is 250. An
    // empty image region gives 0 instead of a division by zero.
    photo.SetExposureDistance(6.0);
    EXPECT_EQ(photo.ExposureDistance_mm(), 6000.0);
    EXPECT_EQ(photo.ExposureDistanceCCD(), 250.0);
    EXPECT_EQ(photo.ExposureDistaceCCD_Group(), 1000);
    EXPECT_EQ(KaPhoto().ExposureDistanceCCD(), 0.0) << "an image region without extent";
    EXPECT_EQ(KaPhoto().GetPhotoPixelScale(), 0.0);

    // Deviations below pixel size times the tolerance are within.
    KaPointList deviations;
    // The two middle values sit closely on either side of the limit, 0.006 * 1.5 = 0.009.
    for (double d : {0.001, 0.0089, 0.0091, 0.05}) {
        KaPoint p(1);
        p.dx = d;
        deviations.Add(p);
    }
    photo.UpdateImoStatFromList(&deviations, 1.5);
    const KaPhoto::ImoStat& stat = photo.GetImoStat();
    const double limit = photo.GetPixelSize() * 1.5;
    // The pixel size is only roughly 0.006, so the limit is first shown to lie between the two
    // middle values; otherwise the counts below would prove nothing.
    ASSERT_GT(limit, 0.0089);
    ASSERT_LT(limit, 0.0091);
    EXPECT_EQ(stat.withinTolerance, 2);
    EXPECT_EQ(stat.outsideTolerance, 2);
    EXPECT_EQ(stat.largest, 0.05);
    EXPECT_NEAR(stat.sum, 0.0690, 1e-12);
    // A null list still resets the statistics, so old counts don't survive.
    photo.UpdateImoStatFromList(nullptr, 1.5);
    EXPECT_EQ(photo.GetImoStat().withinTolerance, 0);
}

TEST(KaPhoto, PointOfViewAndNeighbours)
{
    KaPhoto a(1), b(2);
    a.SetPosAOR(0, 0, 0);
    b.SetPosAOR(3, 4, 0);
    EXPECT_EQ(a.Distance(b), 5.0);
    // Distance2 is the squared distance: 2 * 2 = 4.
    EXPECT_EQ(a.Distance2(KaPoint(0, 0, 0, 2)), 4.0);
    // The photos are 5 apart. If both have a setup id, the ids decide whatever the distance:
    // TPS-17-a and TPS-17 match even at 0.1, TPS-17 and TPS-18 don't even at 100. If one is
    // missing, the distance decides, with the limit itself included.
    const struct {
        const wchar_t* setupA;
        const wchar_t* setupB;
        double maxDist;
        bool same;
    } cases[] = {
        {L"", L"", 5.0, true},       {L"", L"", 4.9, false},         {L"TPS-17-a", L"TPS-17", 0.1, true},
        {L"TPS-17", L"TPS-18", 100, false}, {L"TPS-17", L"", 5.0, true},
    };
    for (const auto& c : cases) {
        a.SetSetupId(c.setupA);
        b.SetSetupId(c.setupB);
        EXPECT_EQ(a.IsSamePointOfView(b, c.maxDist), c.same) << c.setupA << " " << c.setupB;
    }
    EXPECT_TRUE(a.IsSamePointOfView(a, 0));

    // The map goes from photo id to number of common points, and the neighbour map turns it round,
    // sorted by that number. Photos 2 and 5 share the key 10, so equal keys must both be kept, and
    // photo 3 with 4 points comes first.
    a.GetCommonImoMap() = {{2, 10}, {3, 4}, {5, 10}};
    a.CreateNeighbourPhotosMapFromCommonImo();
    ASSERT_EQ(a.GetNeighbourPhotosMap().size(), 3u);
    EXPECT_EQ(a.GetNeighbourPhotosMap().begin()->second, 3u);
    EXPECT_EQ(a.GetNeighbourPhotosMap().count(10), 2u);

    KaAttribute* colour = new KaAttribute(L"Farbe");
    a.AddAttribute(colour);
    EXPECT_EQ(colour->GetParent(), &a);
    // Attribute names are found regardless of case.
    EXPECT_EQ(a.FindAttribute(L"FARBE"), colour);
    // Subtracting hands the attribute back alive and without a parent, which is why the same
    // object can be added again below.
    EXPECT_EQ(a.SubtractAttribute(L"Farbe"), colour);
    EXPECT_EQ(colour->GetParent(), nullptr);
    a.AddAttribute(colour);
    a.DelAttribute(L"Farbe");
    EXPECT_EQ(a.FirstAttribute(), nullptr);
}

TEST(KaPhotoList, DistancesToTheObjectPoints)
{
    KaPointList objects;
    // Seen from the origin, the points lie at distances 5, 10 and 50.
    objects.Add(KaPoint(1, 3, 4, 0));
    objects.Add(KaPoint(2, 0, 0, 10));
    objects.Add(KaPoint(3, 30, 40, 0));

    KaPhotoList photos;
    KaPhoto* seeing = photos.Add(new KaPhoto(1));
    KaPhoto* blind = photos.Add(new KaPhoto(2));
    KaPhoto* unmatched = photos.Add(new KaPhoto(3));
    KaPhoto* loose = photos.Add(new KaPhoto(4));
    for (KaPhoto* photo : {seeing, blind, unmatched}) {
        MakeSamplePhoto(*photo, false);
        photo->SetCamera(SampleKasoCamera(), false);
        // Standing at the origin makes each distance the length of the point's own vector.
        photo->SetPosAOR(0, 0, 0);
    }
    // Point 9 has no object point and is skipped. Object point 3 isn't measured here, so its
    // distance of 50 must not show up: the result is 5, 10 and a mean of 7.5.
    seeing->GetImoList().Add(KaPoint(1));
    seeing->GetImoList().Add(KaPoint(2));
    seeing->GetImoList().Add(KaPoint(9));
    unmatched->GetImoList().Add(KaPoint(9));
    // Old distances are planted in the photo without orientation, to see them cleared.
    loose->SetCooDistances({1, 2, 3, 4});

    KaPhotoList::CalcPhotoCooDistances(&photos, &objects);
    const KaPhoto::CooDistances& d = seeing->GetCooDistances();
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.min, 5.0);
    EXPECT_EQ(d.max, 10.0);
    EXPECT_EQ(d.mean, 7.5);
    EXPECT_TRUE(seeing->GetFieldOfView().valid);
    EXPECT_NE(seeing->GetFieldOfView().farCorners[0].Distance(KaPoint()), 0.0);
    // Photos without a usable point of their own take over the distances found by the others, here
    // those of the first photo, and so get a field of view as well.
    for (const KaPhoto* photo : {blind, unmatched}) {
        EXPECT_EQ(photo->GetCooDistances().max, 10.0) << photo->GetId();
        EXPECT_EQ(photo->GetCooDistances().count, 2) << photo->GetId();
        EXPECT_TRUE(photo->GetFieldOfView().valid) << photo->GetId();
    }
    EXPECT_EQ(loose->GetCooDistances().count, 0) << "not oriented";
    KaPhotoList::CalcPhotoCooDistances(nullptr, &objects);

    // Both maps are filled first, so that finding them empty afterwards means something.
    photos.First()->GetCommonImoMap()[2] = 1;
    photos.First()->CreateNeighbourPhotosMapFromCommonImo();
    photos.ClearVWS_PhotoId_CommonImo();
    photos.ClearNeighbourPhotosMap();
    EXPECT_TRUE(photos.First()->GetCommonImoMap().empty());
    EXPECT_TRUE(photos.First()->GetNeighbourPhotosMap().empty());

    // The three photos were given the same camera, with id 3. Changing it in one photo must not
    // reach the others, and of several matches the first in the list is returned.
    blind->GetCamera().SetId(44);
    EXPECT_EQ(photos.FindWithCameraId(3), seeing);
    EXPECT_EQ(photos.FindWithCameraId(44), blind);
    EXPECT_EQ(photos.FindWithCameraId(45), nullptr);
}

} // namespace
