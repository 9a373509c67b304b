// The border of a plane rectification in its photo, its area in pixels and the rectified plane.

#include "core/photo/image/KaPhoto.h"
#include "core/photo/rectify/KaGetKaspBikoPoints.h"
#include "core/photo/rectify/KaKaspTrafo.h"
#include "core/photo/rectify/KaRectPlane.h"

#include "tests/core/photo/PhotoSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The pixel's image coordinates.
KaPoint Image(KaPhoto& photo, double x, double y)
{
    // The conversion works in place, so the pixel position goes in as the point's own coordinates
    // and comes out as image coordinates.
    KaPoint p(0, x, y);
    photo.ConvertBiko(&p, KaBikoPixelToBiko);
    return p;
}

// Sets both the parameters and the flag. A default transformation has no compensation, and the
// border test gets 4 points from that one but 36 from this one.
KaKaspTrafo Compensating()
{
    KaKaspTrafo kasp;
    KaCamera camera = SampleKasoCamera();
    kasp.SetDistortCameraParam(camera);
    kasp.SetDistortCameraFlag(true);
    return kasp;
}

TEST(KaGetKaspBikoPoints, BorderOfThePhotoWithAndWithoutDistortion)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    const KaPoint corners[] = {Image(photo, 0, 0), Image(photo, 4000, 0), Image(photo, 4000, 3000),
                               Image(photo, 0, 3000)};

    KaPointList border;
    // This stale point must vanish. The ids checked below start at 1, which would fail if the call
    // appended to the list instead of replacing its content.
    border.Add(KaPoint(99));
    const KaKaspTrafo plain;
    ASSERT_EQ(KaGetKaspBikoPoints(border, &photo, &plain), 4);
    std::size_t i = 0;
    for (const KaPoint* p = border.First(); p; p = p->NextConst(), ++i) {
        EXPECT_EQ(p->GetId(), i + 1);
        EXPECT_NEAR(p->Distance(corners[i]), 0.0, 1e-12) << i;
    }

    // With the distortion compensated each edge gets eight points more, so that it can bend.
    const KaKaspTrafo compensating = Compensating();
    ASSERT_EQ(KaGetKaspBikoPoints(border, &photo, &compensating), 36);
    i = 0;
    for (const KaPoint* p = border.First(); p; p = p->NextConst(), ++i) {
        // Nine points belong to each edge: its starting corner and the eight points after it. For
        // i = 13 the edge is 13 / 9 = 1 and t = 4 / 9, a point on the right edge. The modulo 4
        // leads the last edge back to corner 0. The added points lie on the straight edge, so the
        // border is not yet corrected here.
        const KaPoint& from = corners[i / 9];
        const KaPoint& to = corners[(i / 9 + 1) % 4];
        const double t = static_cast<double>(i % 9) / 9;
        EXPECT_EQ(p->GetId(), i + 1);
        EXPECT_NEAR(p->x, from.x + t * (to.x - from.x), 1e-12) << i;
        EXPECT_NEAR(p->y, from.y + t * (to.y - from.y), 1e-12) << i;
    }

    // A valid region is the border as it is.
    KaKaspTrafo withRegion = Compensating();
    withRegion.GetRegion().AddPoint(KaPoint(4, -5, -5));
    withRegion.GetRegion().AddPoint(KaPoint(8, 5, -5));
    withRegion.GetRegion().AddPoint(KaPoint(9, 0, 5));
    // The photo may be null here because the region alone supplies the border. Its points keep
    // their ids 4, 8 and 9 and are not renumbered from 1.
    ASSERT_EQ(KaGetKaspBikoPoints(border, nullptr, &withRegion), 3);
    EXPECT_EQ(border.First()->GetId(), 4u);
    EXPECT_EQ(border.Last()->y, 5.0);
    // Without a transformation, or without both a photo and a region, there is no border and the
    // count is 0.
    EXPECT_EQ(KaGetKaspBikoPoints(border, &photo, nullptr), 0);
    EXPECT_EQ(KaGetKaspBikoPoints(border, nullptr, &plain), 0);
}

TEST(KaKaspTrafo, PixelAreaOfTheValidRegion)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    KaKaspTrafo kasp;
    // The corners are given in pixels but stored as image coordinates, so the expected area of
    // 500000 pixels depends on the scale being undone.
    for (const auto& [x, y] : {std::pair{1000.0, 1000.0}, {2000.0, 1000.0}, {2000.0, 1500.0}, {1000.0, 1500.0}})
        kasp.GetRegion().AddPoint(Image(photo, x, y));
    EXPECT_NEAR(kasp.GetOriginalPixelArea(&photo), 1000.0 * 500.0, 1e-4);
    photo.SetPhototype(KaPhotoAnalog);
    EXPECT_EQ(kasp.GetOriginalPixelArea(&photo), 0.0);
    // Back to digital first, so that the zero below comes from the inactive flag alone.
    photo.SetPhototype(KaPhotoDigital);
    photo.SetActiveFlag(KaPhotoInactive);
    EXPECT_EQ(kasp.GetOriginalPixelArea(&photo), 0.0);
    EXPECT_EQ(kasp.GetOriginalPixelArea(nullptr), 0.0);
}

TEST(KaRectPlane, BorderInImagePixelsAndCorrectedCoordinates)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    KaKaspTrafo kasp = Compensating();
    kasp.SetId(3);
    KaRectPlane plane(&photo, &kasp);
    EXPECT_EQ(plane.GetPhotoId(), 7u);
    EXPECT_EQ(plane.GetKaspId(), 3u);
    EXPECT_EQ(plane.GetImageBorder().Count(), 36);
    EXPECT_EQ(plane.PixelRect().Left(), 0.0);
    EXPECT_NEAR(plane.PixelRect().Width(), 4000.0, 20.0);
    EXPECT_NEAR(plane.PixelRect().Height(), 3000.0, 20.0);
    // The matrix maps pixels to image coordinates.
    double x = 2000, y = 1500;
    // Transforms x and y in place, so afterwards they hold image coordinates and no longer pixels.
    plane.GetMatrix().PTrans2D(&x, &y);
    const KaPoint centre = Image(photo, 2000, 1500);
    EXPECT_NEAR(x, centre.x, 1e-9);
    EXPECT_NEAR(y, centre.y, 1e-9);
    EXPECT_TRUE(plane.GetSecondMatrix().IsIdent());

    // The zero border matrix maps nothing: the border stays in corrected image coordinates.
    plane.CalcKaspBorder();
    ASSERT_EQ(plane.Count(), 36);
    KaPoint corrected = *plane.GetImageBorder().First();
    // The correction changes its argument, so it runs on a copy. The uncorrected border point is
    // needed again below.
    kasp.GetDistortCameraParam().Adjust(&corrected);
    EXPECT_NEAR(plane.First()->Distance(corrected), 0.0, 1e-12);
    // Shows that the correction really moves this corner. Without this check the comparison above
    // would also pass if the distortion had no effect.
    EXPECT_GT(plane.First()->Distance(*plane.GetImageBorder().First()), 1e-3);
    EXPECT_EQ(plane.SetGroup(4), 4);
    EXPECT_EQ(plane.GetGroup(), 4);

    // Both pointers may be null: the ids are then 0, the matrix is the identity and the range is
    // empty.
    const KaRectPlane alone(nullptr, nullptr);
    EXPECT_EQ(alone.GetPhotoId(), 0u);
    EXPECT_EQ(alone.GetKaspId(), 0u);
    EXPECT_TRUE(alone.GetKaspMat().IsIdent());
    EXPECT_EQ(alone.GetKaspRangeBiko().Count(), 0);
}

} // namespace
