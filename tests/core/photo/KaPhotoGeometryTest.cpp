// Image geometry of a photo: conversions between pixel, image and object coordinates, rays and plane
// intersections, the view test and the field of view with its PLY file.

#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaPlane.h"
#include "core/photo/image/KaBikoTransform.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoRegionTiles.h"
#include "core/pointcloud/KaScanPoint3d.h"

#include "tests/core/photo/PhotoSamples.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace photo_geometry_test {
namespace {

struct Pixel {
    double x;
    double y;
};

// Corners (a pixel in), edge middles, centre and an odd position.
const Pixel kPixels[] = {{1.5, 1.5},   {3998.5, 1.5}, {3998.5, 2998.5}, {1.5, 2998.5},  {2000, 1500},
                         {2000, 2},    {3998, 1500},  {137.25, 2811.5}, {3333.3, 444.4}};

// Kaso and KasoThroughPixelModel take the same sample camera and differ in the flag given to the
// photo's SetCamera. The third kind gets its camera from the model sample instead.
enum class CameraKind { Kaso, KasoThroughPixelModel, Model };

struct CameraCase {
    CameraKind kind;
    const char* label;
};

const CameraCase kCameras[] = {
    {CameraKind::Kaso, "kind 0, radial correction"},
    {CameraKind::KasoThroughPixelModel, "kind 0 through its pixel model"},
    {CameraKind::Model, "radial model camera"},
};

// The ASSERT checks return from this helper alone. A calling test runs on after a failed one, so
// later failures there can be a consequence of the setup.
void SetCamera(KaPhoto& photo, CameraKind kind)
{
    switch (kind) {
    case CameraKind::Kaso:
        // The result tells which way the correction goes rather than success or failure: false
        // comes with no camera pair, true with one, as the two cases here check.
        ASSERT_FALSE(photo.SetCamera(SampleKasoCamera(), false)) << "kind 0 corrects by itself";
        ASSERT_EQ(photo.GetCamera().GetCamPair(), nullptr);
        break;
    case CameraKind::KasoThroughPixelModel:
        ASSERT_TRUE(photo.SetCamera(SampleKasoCamera(), true));
        ASSERT_NE(photo.GetCamera().GetCamPair(), nullptr);
        break;
    case CameraKind::Model:
        SetSampleModelCamera(photo);
        break;
    }
}

// Each pixel is corrected to an image point, its ray is cut with the wall, and the object point
// found is projected back. The way back must put the distortion on again, so an error in the
// correction or in its inverse shows as a shift of the pixel.
TEST(KaPhotoGeometry, PixelToObjectAndBackGivesThePixel)
{
    for (const bool polynomial : {false, true}) {
        for (const CameraCase& camera : kCameras) {
            const std::string label = std::string(camera.label) + (polynomial ? ", polynomial" : ", projective");
            KaPhoto photo;
            MakeSamplePhoto(photo, polynomial);
            SetCamera(photo, camera.kind);
            const KaPlane wall = SampleWall(photo);
            double largestCorrection = 0;
            for (const Pixel& pixel : kPixels) {
                KaPoint image(1, pixel.x, pixel.y);
                // ConvertBiko works in place, so the pixel is copied before the first conversion.
                // The copy goes through the image transform without the camera correction, and the
                // distance between the two results is the size of that correction.
                KaPoint raw = image;
                ASSERT_TRUE(photo.ConvertBiko(&image, KaBikoPixelToAdjusted)) << label;
                ASSERT_TRUE(photo.ConvertBiko(&raw, KaBikoPixelToBiko)) << label;
                largestCorrection = std::max(largestCorrection, image.Distance(raw));

                KaPoint object;
                ASSERT_TRUE(photo.CalcSip(&object, wall, &image)) << label;
                EXPECT_NEAR(wall.FastDist(object), 0.0, 1e-9) << label;

                // The object point is needed again for the flipped transform below, so the
                // conversion to pixels gets a copy.
                KaPoint back = object;
                ASSERT_TRUE(photo.ConvertBiko(&back, KaBikoObjectToPixel)) << label;
                EXPECT_NEAR(back.x, pixel.x, 1e-5) << label << " at " << pixel.x << ", " << pixel.y;
                EXPECT_NEAR(back.y, pixel.y, 1e-5) << label << " at " << pixel.x << ", " << pixel.y;

                // Counted from the top row when flipped.
                double x = object.x, y = object.y, z = object.z;
                // Flipping changes y alone: in an image 3000 rows high, the pixel at y = 2998.5
                // comes out at 1.5.
                const KaBikoTransform flipped(&photo, KaBikoObjectToPixel, true);
                ASSERT_TRUE(flipped.Transform(&x, &y, &z)) << label;
                EXPECT_NEAR(y, 3000 - pixel.y, 1e-5) << label;
            }
            // Without this check the round trip would also pass with a camera that corrects
            // nothing. The largest value over the nine pixels is taken because a correction may be
            // tiny at some of them, such as near the centre.
            EXPECT_GT(largestCorrection, 1e-3) << label << ": the camera distorts";
        }
    }
}

// No camera is set here, since the step between pixel and image coordinates uses the photo's
// transforms alone. Both directions get the same flip value; with different ones y would come back
// mirrored.
TEST(KaPhotoGeometry, ImageToPixelUndoesPixelToImage)
{
    for (const bool polynomial : {false, true}) {
        KaPhoto photo;
        MakeSamplePhoto(photo, polynomial);
        for (const bool flip : {false, true}) {
            const KaBikoTransform toImage(&photo, KaBikoPixelToBiko, flip);
            const KaBikoTransform toPixel(&photo, KaBikoToPixel, flip);
            EXPECT_EQ(toImage.IsPolyTrafo(), polynomial);
            for (const Pixel& pixel : kPixels) {
                KaPoint p(1, pixel.x, pixel.y);
                ASSERT_TRUE(toImage.Transform(&p));
                // The sample image reaches 12 to either side of its centre, so 12.1 leaves a
                // little room at the edge pixels. A result still in pixels would exceed it by far
                // at nearly every position.
                EXPECT_LT(std::abs(p.x), 12.1) << "image coordinates in millimetres";
                ASSERT_TRUE(toPixel.Transform(&p));
                EXPECT_NEAR(p.x, pixel.x, 1e-7) << polynomial << flip;
                EXPECT_NEAR(p.y, pixel.y, 1e-7) << polynomial << flip;
            }
        }
        // The photo's own conversion by the transforms' formulas, undone by the prepared matrices.
        KaPoint p(1, 321.5, 2345.25);
        ASSERT_TRUE(photo.ConvertBiko(&p, KaBikoPixelToBiko));
        KaPoint same(1, 321.5, 2345.25);
        ASSERT_TRUE(KaBikoTransform(&photo, KaBikoPixelToBiko, false).Transform(&same));
        EXPECT_NEAR(p.x, same.x, 1e-12);
        EXPECT_NEAR(p.y, same.y, 1e-12);
        // p still holds the image coordinates from the photo's own conversion, so this goes back
        // from that result and not from the one of the separate transform.
        ASSERT_TRUE(photo.ConvertBiko(&p, KaBikoToPixel));
        EXPECT_NEAR(p.x, 321.5, 1e-7);
        EXPECT_NEAR(p.y, 2345.25, 1e-7);
    }
}

// The object point whose ray passes through the pixel, counted from the top row.
KaPoint ObjectAtTopRowPixel(KaPhoto& photo, double x, double yFromTop)
{
    // Pixel y counts from the bottom row, so half a pixel below the top edge, yFromTop = 0.5, is y
    // = 2999.5.
    KaPoint image(1, x, 3000 - yFromTop);
    photo.ConvertBiko(&image, KaBikoPixelToAdjusted);
    KaPoint object;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a miss is recorded and the
    // point returned all the same.
    EXPECT_TRUE(photo.CalcSip(&object, SampleWall(photo), &image));
    return object;
}

// The image is 4000 by 3000 pixels. Positions half a pixel from an edge are refused and those one
// and a half pixels from it accepted, on all four sides, so the limit lies between the two.
TEST(KaPhotoGeometry, FlippedObjectToPixelRefusesTheOuterPixel)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    const struct {
        double x, yFromTop;
        bool inside;
    } cases[] = {
        {2000, 0.5, false}, {2000, 2999.5, false}, {0.5, 1500, false}, {3999.5, 1500, false},
        {2000, 1.5, true},  {2000, 2998.5, true},  {1.5, 1500, true},  {3998.5, 1500, true},
    };
    for (const auto& c : cases) {
        const KaPoint object = ObjectAtTopRowPixel(photo, c.x, c.yFromTop);
        KaPoint flipped = object;
        // The result says whether the pixel is inside, but the coordinates are written either way:
        // the y check that follows holds for the refused positions too.
        EXPECT_EQ(KaBikoTransform(&photo, KaBikoObjectToPixel, true).Transform(&flipped), c.inside)
            << c.x << ", " << c.yFromTop;
        EXPECT_NEAR(flipped.y, c.yFromTop, 1e-5);
        KaPoint plain = object;
        // Without the flip there is no such limit, and the same eight points are accepted.
        EXPECT_TRUE(KaBikoTransform(&photo, KaBikoObjectToPixel, false).Transform(&plain));
    }
}

TEST(KaPhotoGeometry, PointInTheCameraPlaneProjectsWithoutDividingByZero)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    // Zero angles make the rotation the identity, so camera and object axes agree and the offset
    // from the centre (10, 20, 5) can be read off directly.
    photo.SetRotAOR(0, 0, 0);
    // One unit along the camera's x axis: u = (1, 0, 0).
    KaPoint point(1, 11, 20, 5);
    ASSERT_TRUE(photo.ConvertBiko(&point, KaBikoObjectToIdeal));
    // The projection is x = -24 * u.x / u.z. Here u.z is 0 and 1e-8 takes its place, which gives
    // -24 * 1 / 1e-8 = -2.4e9. Doubles of that size are spaced well below the tolerance of 1e-3.
    EXPECT_NEAR(point.x, -24.0 / 1e-8, 1e-3);
    EXPECT_NEAR(point.y, 0.0, 1e-3);
    EXPECT_EQ(point.z, 0.0);
}

TEST(KaPhotoGeometry, ConversionsReportTheCamerasFailure)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    // An image of 24 by 18 has a diagonal of 30, so its corners lie 15 from the centre, within the
    // reach of 16.5. The point (80, -70) used below lies about 106 out.
    ASSERT_NEAR(photo.GetCamera().RM, 0.55 * 30.0, 1e-12) << "the table reaches the image's corners";

    // Far outside the inverse-correction table.
    KaPoint outside(1, 80, -70);
    EXPECT_FALSE(photo.ConvertBiko(&outside, KaBikoInvAdjust));
    EXPECT_FALSE(KaBikoTransform(&photo, KaBikoAdjustedToPixel, false).Transform(&outside));
    // The minus sign puts the point on the other side of the centre, which the projection does not
    // notice: u = (-80, 70, 24) gives x = -24 * -80 / 24 = 80 and y = -70, the image point tried
    // above.
    const KaVector far = photo.GetPosAOR() - photo.GetRotAOR() * KaVector(80, -70, -24);
    KaPoint object(1, far[1], far[2], far[3]);
    EXPECT_FALSE(photo.ConvertBiko(&object, KaBikoObjectToBiko));
    KaPoint ideal(1, far[1], far[2], far[3]);
    // The ideal image point is the bare projection without distortion, so the inverse-correction
    // table is not needed and the same object point converts.
    EXPECT_TRUE(photo.ConvertBiko(&ideal, KaBikoObjectToIdeal));

    // This point lies about 6.4 from the centre, well within the table.
    KaPoint inside(1, 5, -4);
    EXPECT_TRUE(photo.ConvertBiko(&inside, KaBikoInvAdjust));
    EXPECT_TRUE(KaBikoTransform(&photo, KaBikoAdjustedToPixel, false).Transform(&inside));

    // Without a camera nothing is corrected, and the conversions say so.
    KaPhoto bare;
    MakeSamplePhoto(bare, false);
    KaPoint p(1, 100, 200);
    EXPECT_FALSE(bare.ConvertBiko(&p, KaBikoPixelToAdjusted));
    EXPECT_FALSE(bare.ConvertBiko(&p, KaBikoAdjust));
    // This conversion stops before the camera correction, so it works without a camera.
    EXPECT_TRUE(bare.ConvertBiko(&p, KaBikoPixelToBiko));
}

// A failed intersection must set its own error code and leave the output point alone. The
// successful case comes last and uses the photo that has just failed three times, so it also shows
// that a success resets the error.
TEST(KaPhotoGeometry, PlaneIntersectionTellsWhyItFailed)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    const KaPlane wall = SampleWall(photo);
    KaPlane noNormal;
    // D alone is set, so the plane is not a default one, yet the coefficients of its normal are
    // still missing.
    noNormal.D() = 5;
    // Holds the ray of the image centre.
    const KaVector side = photo.GetRotAOR() * KaVector(1, 0, 0);
    KaPlane along;
    along.A() = side[1];
    along.B() = side[2];
    along.C() = side[3];
    // The normal is the camera's x axis, and this D makes the plane pass through the projection
    // centre. The viewing axis is perpendicular to x and starts at that centre, so it lies in the
    // plane and has no single intersection with it.
    along.D() = -(side * photo.GetPosAOR());
    KaPhoto unoriented;
    MakeSamplePhoto(unoriented, false, false);

    const KaPoint centre(1, 0, 0);
    // Id and coordinates all differ from those of a default point, so clearing the output would be
    // noticed as well as writing a result to it.
    const KaPoint kept(9, 1, 2, 3);
    const struct {
        const char* what;
        KaPhoto* photo;
        const KaPlane* plane;
        const KaPoint* image;
        std::int32_t error;
    } cases[] = {
        {"not oriented", &unoriented, &wall, &centre, KaPhotoErrorNoAOR},
        {"plane without normal", &photo, &noNormal, &centre, KaPhotoErrorPlaneNoNormal},
        {"no image point", &photo, &wall, nullptr, KaPhotoErrorNoImagePoint},
        {"ray parallel to the plane", &photo, &along, &centre, KaPhotoErrorRayParallelPlane},
        {"hit", &photo, &wall, &centre, KaPhotoErrorNone},
    };
    for (const auto& c : cases) {
        KaPoint out = kept;
        EXPECT_EQ(c.photo->CalcSip(&out, *c.plane, c.image), c.error == KaPhotoErrorNone) << c.what;
        EXPECT_EQ(c.photo->GetLastError(), c.error) << c.what;
        if (c.error != KaPhotoErrorNone) {
            EXPECT_EQ(out, kept) << c.what;
        }
    }

    // By id: a Measure point as it is, an Imo point corrected for distortion first.
    photo.GetMeasureList().Add(KaPoint(4, 3, -2));
    // Both lists get the same id and the same coordinates, so a difference between the two results
    // can come only from the list chosen by the last argument.
    photo.GetImoList().Add(KaPoint(4, 3, -2));
    KaPoint fromMeasure, fromImo, expectedImo;
    ASSERT_TRUE(photo.CalcSip(&fromMeasure, wall, 4, true));
    ASSERT_TRUE(photo.CalcSip(&fromImo, wall, 4, false));
    KaPoint adjusted(4, 3, -2);
    photo.ConvertBiko(&adjusted, KaBikoAdjust);
    ASSERT_TRUE(photo.CalcSip(&expectedImo, wall, &adjusted));
    EXPECT_EQ(fromMeasure.GetId(), 4u);
    // Equal points here would mean that the distortion correction was left out for the Imo point
    // or applied to both.
    EXPECT_GT(fromImo.Distance(fromMeasure), 1e-6);
    EXPECT_NEAR(fromImo.Distance(expectedImo), 0.0, 1e-12);
    KaPoint missing(8, 1, 1, 1);
    // Looking up by id behaves differently on failure from passing a point: the output is changed.
    // It started as point 8 at (1, 1, 1) and ends with the id asked for, 5, and x cleared to 0.
    EXPECT_FALSE(photo.CalcSip(&missing, wall, 5, false));
    EXPECT_EQ(photo.GetLastError(), KaPhotoErrorNoImagePoint);
    EXPECT_EQ(missing.GetId(), 5u);
    EXPECT_EQ(missing.x, 0.0);
}

TEST(KaPhotoGeometry, RaysStartAtTheCentreAndEndAtTheirDistance)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    const KaPoint image(1, 3, -2);
    KaLine3d ray;
    ASSERT_TRUE(photo.CalcRay(ray, &image));
    EXPECT_NEAR(ray.getStart().Distance(KaPoint3d(10, 20, 5)), 0.0, 1e-12);
    KaPoint end;
    ASSERT_TRUE(photo.CalcRayEndPoint(&end, &image, 7.5));
    // Evaluate(7.5) and the end point at distance 7.5 must meet, so the line's parameter counts in
    // length units from the projection centre.
    EXPECT_NEAR(ray.Evaluate(7.5).Distance(KaPoint3d(end.x, end.y, end.z)), 0.0, 1e-12);
    // The colour is an arbitrary marker that would show if the overload for scan points wrote more
    // than x, y and z.
    KaScanPoint3d scanEnd(0, 0, 0, 0x11223344u);
    ASSERT_TRUE(photo.CalcRayEndPoint(&scanEnd, &image, 7.5));
    EXPECT_EQ(KaPoint3d(scanEnd.x, scanEnd.y, scanEnd.z).Distance(KaPoint3d(end.x, end.y, end.z)), 0.0);
    EXPECT_EQ(scanEnd.GetColorWord(), 0x11223344u) << "only the position is written";
    // The cast picks the overload, since a plain nullptr would fit the KaPoint version just as
    // well.
    EXPECT_FALSE(photo.CalcRayEndPoint(static_cast<KaScanPoint3d*>(nullptr), &image, 7.5));
    // The end point projects back onto the image point.
    KaPoint back = end;
    // CalcRayEndPoint takes the image point as already corrected, so the way back must be the
    // conversion without distortion. KaBikoObjectToPixel or KaBikoObjectToBiko would not return
    // (3, -2).
    ASSERT_TRUE(photo.ConvertBiko(&back, KaBikoObjectToIdeal));
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_NEAR(back.y, -2, 1e-12);

    // The direction of a pixel through the photo's own transform.
    photo.SetBikoTransform(KaBikoPixelToBiko, false);
    KaPoint pixel(1, 2500, 1000);
    KaLine3d pixelRay;
    ASSERT_TRUE(photo.CalcRayDirection(pixelRay, pixel.x, pixel.y));
    // The conversion overwrites the pixel with image coordinates, so it must come after
    // CalcRayDirection has been given the pixel values.
    photo.ConvertBiko(&pixel, KaBikoPixelToBiko);
    ASSERT_TRUE(photo.CalcRay(ray, &pixel));
    EXPECT_NEAR((pixelRay.getDirection() - ray.getDirection()).Abs(), 0.0, 1e-12);
}

TEST(KaPhotoGeometry, PointBehindTheCameraIsInViewOnlyWithoutTheDirectionCheck)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    photo.SetCamera(SampleKasoCamera(), false);
    const KaVector centre = photo.GetPosAOR();
    const KaVector front = centre + photo.GetRotAOR() * KaVector(0.5, 0.3, -24) * 10;
    // The camera looks along its negative z axis, so +24 lies behind it. The projection still
    // gives an image point inside the picture: u = (5, 3, 240) becomes (-0.5, -0.3). This is why
    // the plain test accepts the point.
    const KaVector behind = centre + photo.GetRotAOR() * KaVector(0.5, 0.3, 24) * 10;
    // This point is in front but projects to x = 15, beyond the image edge at 12.
    const KaVector aside = centre + photo.GetRotAOR() * KaVector(15, 0.3, -24) * 10;
    const struct {
        const char* what;
        KaVector point;
        bool plain, directed;
    } cases[] = {
        {"in front", front, true, true},
        {"behind", behind, true, false},
        {"outside the image", aside, false, false},
    };
    for (const auto& c : cases) {
        const KaPoint point(1, c.point[1], c.point[2], c.point[3]);
        EXPECT_EQ(photo.IsInPhotoView(point, false), c.plain) << c.what;
        EXPECT_EQ(photo.IsInPhotoView(point, true), c.directed) << c.what;
        const KaBikoTransform transform(&photo, KaBikoObjectToBiko, false);
        // The transform's own test looks at the direction and not at the image area: front gives
        // true, behind false, and the point outside the image true. The expression yields these
        // three values from the table.
        EXPECT_EQ(transform.IsInPhotoView(point.x, point.y, point.z), c.directed || !c.plain) << c.what;
    }
    // The point in front was in view a moment ago, so the refusal comes from the photo being
    // inactive.
    photo.SetActiveFlag(KaPhotoInactive);
    EXPECT_FALSE(photo.IsInPhotoView(KaPoint(1, front[1], front[2], front[3]), false));
}

TEST(KaPhotoOrientation, AnglesComeBackAlsoWhereOmegaIsARightAngle)
{
    const double half = std::numbers::pi / 2;
    const struct {
        double omega, phi, kappa;
    } cases[] = {{0.1, 0.2, 0.3}, {-1.2, 2.9, -3.0}, {0, 0, 0}, {half, 0.4, 0}, {-half, -0.7, 0}, {half, 0.4, 0.25}};
    for (const auto& c : cases) {
        KaPhoto photo;
        photo.SetRotAOR(c.omega, c.phi, c.kappa);
        // The start value 9 lies outside the range of the angles, so one that is not written
        // cannot pass for a result.
        double omega = 9, phi = 9, kappa = 9;
        photo.GetRotAOR(&omega, &phi, &kappa);
        ASSERT_TRUE(std::isfinite(omega) && std::isfinite(phi) && std::isfinite(kappa));
        // Near a right angle the sine is flat, and a rounding error of 1e-16 in it moves the angle
        // by about 1e-8. Hence 1e-7 here, against 1e-12 for the other two angles away from it.
        EXPECT_NEAR(omega, c.omega, 1e-7);
        // At omega = ±90 degrees only phi ∓ kappa is defined: the angles give the same rotation.
        KaPhoto again;
        again.SetRotAOR(omega, phi, kappa);
        for (int r = 1; r <= 3; ++r) {
            for (int col = 1; col <= 3; ++col)
                EXPECT_NEAR(again.GetRotAOR().GetElem(r, col), photo.GetRotAOR().GetElem(r, col), 1e-7);
        }
        // The three cases with omega at ±90 degrees are left out, because there phi and kappa may
        // come back as another pair with the same rotation.
        if (std::abs(std::abs(c.omega) - half) > 1e-3) {
            EXPECT_NEAR(phi, c.phi, 1e-12);
            EXPECT_NEAR(kappa, c.kappa, 1e-12);
        }
    }

    // The matrix of omega 90 degrees, phi 0.4, kappa 0 with its exact zeros, where cos omega is 0.
    const double s = std::sin(0.4), c = std::cos(0.4);
    // Built from angles, the matrix would hold cos(pi / 2), about 6e-17 in doubles, instead of 0.
    // Giving the elements directly makes the zeros exact.
    const double exact[9] = {c, s, 0, 0, 0, -1, -s, c, 0};
    KaPhoto gimbal;
    gimbal.SetRotAOR(KaMatrix(exact, 3, 3));
    double omega = 0, phi = 0, kappa = 9;
    gimbal.GetRotAOR(&omega, &phi, &kappa);
    EXPECT_NEAR(omega, half, 1e-12);
    EXPECT_NEAR(phi, 0.4, 1e-12);
    // With just one combined angle defined, the whole of it goes to phi and kappa is set to
    // exactly 0, replacing the 9 it started with.
    EXPECT_EQ(kappa, 0.0);

    KaPhoto photo(12);
    photo.SetRotAOR(0.1, 0.2, 0.3);
    photo.SetPosAOR(1, 2, 3);
    photo.GetCamera().SetId(4);
    KaPoint aor;
    photo.GetAOR(&aor, true);
    // With true as second argument the angles are given in gon, 200 to a half turn: 0.1 rad
    // becomes about 6.366. They are in dx, dy and dz, while x, y and z hold the position.
    EXPECT_NEAR(aor.dx, 0.1 * 200 / std::numbers::pi, 1e-12);
    EXPECT_NEAR(aor.dz, 0.3 * 200 / std::numbers::pi, 1e-12);
    EXPECT_EQ(aor.z, 3.0);
    EXPECT_EQ(aor.GetId(), 12u);
    EXPECT_EQ(aor.GetPhotoNumber(), 12u);
    EXPECT_EQ(aor.GetCameraNumber(), 4u);
    KaMatrix m(4, 4);
    photo.GetAOR(&m);
    // The 4 x 4 form holds the rotation in its upper left part, the position in column 4 and a 1
    // in the corner. Elements count from 1, so (2, 4) is the y of the position.
    EXPECT_EQ(m.GetElem(2, 4), 2.0);
    EXPECT_EQ(m.GetElem(4, 4), 1.0);
    EXPECT_EQ(m.GetElem(2, 3), photo.GetRotAOR().GetElem(2, 3));
}

// Reads the PLY file with a PLY reader outside the project; its vertices and faces, one a line, and the
// reader's exit status.
std::pair<std::string, int> ReadPlyWithMeshio(const std::string& path)
{
    // The script is passed to the shell in double quotes, so it must use single quotes itself. Its
    // line breaks survive inside the quotes.
    const std::string script = "import meshio,sys\n"
                               "m=meshio.read(sys.argv[1])\n"
                               "print(len(m.points))\n"
                               "for p in m.points: print('%.3f %.3f %.3f' % tuple(p))\n"
                               "for c in m.cells:\n"
                               "  for f in c.data: print(c.type, *f)\n";
    // Error output is merged into the text returned, so a failing reader's message appears in the
    // test's report.
    return RunCommand(std::string(PYTHON3) + " -c \"" + script + "\" " + path + " 2>&1");
}

// Format and line end must match the script's print statement, since the two texts are compared as
// a whole.
std::string Row(const KaPoint& p)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f\n", p.x, p.y, p.z);
    return text;
}

TEST(KaPhotoFieldOfView, PyramidOfAnOrientedPhoto)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    // Without a main transform, which the far corners would take their image corners through.
    photo.SetReseauMainTrafo(KaReseauTrafo());
    photo.SetCamera(SampleKasoCamera(), false);
    KaPhotoFieldOfView never;
    // A view that was not computed cannot be compared, and Intersect then answers with its second
    // argument, even against itself.
    EXPECT_TRUE(never.Intersect(never, true));
    EXPECT_FALSE(never.Intersect(never, false));

    KaPhoto unoriented;
    MakeSamplePhoto(unoriented, false, false);
    EXPECT_FALSE(unoriented.CalcFieldOfViewPlanes());

    // Without object distances the far corners are zero.
    ASSERT_TRUE(photo.CalcFieldOfViewPlanes());
    // This is a reference into the photo, so after the second computation below it shows the new
    // far corners without being fetched again.
    const KaPhotoFieldOfView& view = photo.GetFieldOfView();
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.apex.GetId(), 5u);
    EXPECT_EQ(view.apex.x, 10.0);
    // As in the projection above, the minus sign places the corner on the far side of the centre,
    // still on the line through the image corner (-12, -9).
    const KaVector corner = photo.GetPosAOR() - photo.GetRotAOR() * KaVector(-12, -9, -24);
    EXPECT_EQ(view.corners[0].GetId(), 1u);
    EXPECT_NEAR(view.corners[0].x, corner[1], 1e-12);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(view.farCorners[i].IsOrigin()) << i;
        // Each side plane passes through the apex and the corner of its own index, and planes[4]
        // is the base that holds the four corners.
        EXPECT_NEAR(view.planes[i].Dist(view.apex), 0.0, 1e-9) << i;
        EXPECT_NEAR(view.planes[i].Dist(view.corners[i]), 0.0, 1e-9) << i;
        EXPECT_NEAR(view.planes[4].Dist(view.corners[i]), 0.0, 1e-9) << i;
    }

    // With distances, computed anew after the orientation changed.
    photo.SetCooDistances({5, 20, 12, 3});
    // The position is the one the photo already had. The view must still count as outdated after
    // these calls, so a recomputation is needed before it is used.
    photo.SetPosAOR(10, 20, 5);
    ASSERT_FALSE(photo.GetFieldOfView().valid);
    ASSERT_TRUE(photo.CalcFieldOfViewPlanes());
    KaPoint centreEnd;
    const KaPoint origin(0, 0, 0);
    photo.CalcRayEndPoint(&centreEnd, &origin, 30);
    for (std::size_t i = 0; i < 4; ++i) {
        const KaPoint& far = view.farCorners[i];
        EXPECT_NEAR(view.planes[i].Dist(far), 0.0, 1e-9) << i;
        // Neighbouring sides share an edge, so far corner i also lies in the side before it. (i +
        // 3) % 4 is i - 1 without going negative: for i = 0 it is 3.
        EXPECT_NEAR(view.planes[(i + 3) % 4].Dist(far), 0.0, 1e-9) << i;
        EXPECT_NEAR(view.planes[4].Dist(far), view.planes[4].Dist(centreEnd), 1e-9) << i;
        // The far corners lie in the plane through the point 30 along the centre ray, so the
        // slanted rays to them are longer: about 30 * 28.3 / 24 = 35.4 for the corner (-12, -9).
        EXPECT_GT(far.Distance(view.apex), 30.0) << i;
    }

    ScopedTempFolder folder;
    const std::string path = folder.Path("view.ply");
    ASSERT_TRUE(view.WriteAsPly(path.c_str()));
    const auto [read, status] = ReadPlyWithMeshio(path);
    ASSERT_EQ(status, 0) << read;
    std::string expected = "5\n" + Row(view.apex);
    for (const KaPoint& far : view.farCorners)
        expected += Row(far);
    // Vertex 0 is the apex and 1 to 4 are the far corners. The file has the four sides, the last
    // one closing the ring back to vertex 1, and no base.
    expected += "triangle 0 1 2\ntriangle 0 2 3\ntriangle 0 3 4\ntriangle 0 4 1\n";
    EXPECT_EQ(read, expected);

    // A view that was not computed is refused before a file is created, so no empty file is left
    // behind.
    EXPECT_FALSE(never.WriteAsPly(folder.Path("never.ply").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("never.ply")));
    EXPECT_FALSE(view.WriteAsPly(folder.Path("missing/view.ply").c_str()));
}

TEST(KaPhotoFieldOfView, OverlapOfTwoPhotos)
{
    const auto oriented = [](KaPhoto& photo, double x, double kappa) {
        MakeSamplePhoto(photo, false);
        photo.SetCamera(SampleKasoCamera(), false);
        photo.SetPosAOR(x, 20, 5);
        photo.SetRotAOR(0.1, -0.2, kappa);
        photo.SetCooDistances({5, 20, 12, 3});
        EXPECT_TRUE(photo.CalcFieldOfViewPlanes());
    };
    KaPhoto left, right, away;
    oriented(left, 10, 0.3);
    oriented(right, 12, 0.3);
    // The three photos look the same way and differ in x: 10 and 12 are close enough for their
    // views to overlap, 500 is far beyond the distances set.
    oriented(away, 500, 0.3);
    EXPECT_TRUE(left.IsViewIntersect(right, false));
    EXPECT_TRUE(right.IsViewIntersect(left, false));
    // Passing true shows that the second argument has no say once both views are computed.
    EXPECT_FALSE(left.IsViewIntersect(away, true));
    KaPhoto notComputed;
    EXPECT_TRUE(left.IsViewIntersect(notComputed, true));
    EXPECT_FALSE(left.IsViewIntersect(notComputed, false));
}

TEST(KaPhotoRegionTiles, FieldOfAPointIsKeptWithinTheGrid)
{
    KaPhoto photo;
    MakeSamplePhoto(photo, false);
    // The image runs from -12 to 12 and from -9 to 9, so 4 by 3 fields are each 6 by 6. The column
    // is (x + 12) / 6 rounded down: -6.01 gives 0 and -6 gives 1. The right edge, 12, would give 4
    // and is held at 3, as are points far outside at the nearest field.
    const KaPhotoRegionTiles tiles(&photo, 4, 3);
    const struct {
        double x, y;
        int ix, iy;
    } cases[] = {{-12, -9, 0, 0}, {0, 0, 2, 1},     {11.99, 8.99, 3, 2}, {12, 9, 3, 2},
                 {-6.01, 2.99, 0, 1}, {-6, 3, 1, 2}, {-100, 100, 0, 2},  {100, -100, 3, 0}};
    for (const auto& c : cases) {
        int ix = -1, iy = -1;
        const KaPoint point(1, c.x, c.y);
        EXPECT_TRUE(tiles.GetFieldIndex(ix, iy, &point));
        EXPECT_EQ(ix, c.ix) << c.x << ", " << c.y;
        EXPECT_EQ(iy, c.iy) << c.x << ", " << c.y;
    }
    int ix = -1, iy = -1;
    const KaPoint point(1, 1, 1);
    EXPECT_FALSE(KaPhotoRegionTiles(nullptr, 4, 3).GetFieldIndex(ix, iy, &point));
    EXPECT_FALSE(KaPhotoRegionTiles(&photo, 0, 3).GetFieldIndex(ix, iy, &point));
    // A refused call still writes the column: it is 0 here and no longer the -1 set before.
    EXPECT_EQ(ix, 0);
}

} // namespace
} // namespace photo_geometry_test
