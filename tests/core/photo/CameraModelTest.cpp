/*
 * Checks the camera models, which map pixels to normalised image coordinates and back and are
 * selected by a numeric code with a flat array of parameters. Sample cameras from the shared
 * header drive the round-trip and optical axis checks, and further tests cover the limits where
 * distortion formulas degenerate. The remaining tests pin down the table of names, parameter
 * positions and defaults, the refusal of unknown codes, and the Camera record that reads its
 * parameters through that table.
 */
#include "core/photo/camera/KasoLibAutoCamera.h"
#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include "tests/core/photo/ModelSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace KasoLibAuto;

// Largest pixel distance of image -> world -> image over a 41 x 31 grid that includes the frame's edges.
double WorstRoundTrip(const ModelSample& sample)
{
    double worst = 0.0;
    // Both loops include their upper limit, so the samples reach the right and bottom edges and
    // the corners, not only the inside of the frame.
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 30; ++j) {
            const double x = kSampleWidth * i / 40;
            const double y = kSampleHeight * j / 30;
            double u = 0, v = 0, bx = 0, by = 0;
            CameraModelImageToWorld(sample.code, sample.params.data(), x, y, u, v);
            CameraModelWorldToImage(sample.code, sample.params.data(), u, v, bx, by);
            // Straight-line distance in pixels, so errors in x and y count together.
            worst = std::max(worst, std::hypot(bx - x, by - y));
        }
    }
    return worst;
}

TEST(CameraModel, ImageToWorldToImageReturnsThePixelOverTheWholeFrame)
{
    for (const ModelSample& sample : ModelSamples()) {
        // Has to stop the test on failure: the mapping gets only a raw pointer, and a shorter
        // array would be read past its end.
        ASSERT_EQ(sample.params.size(), CameraModelNumParams(sample.code)) << sample.label;
        EXPECT_LT(WorstRoundTrip(sample), 1e-6) << sample.label;
    }
}

TEST(CameraModel, PrincipalPointIsTheOpticalAxis)
{
    for (const ModelSample& sample : ModelSamples()) {
        if (sample.code == kKaso || sample.code == kKasoViva)
            continue;
        // These are positions within the parameter array, not coordinates; they differ between
        // models with one focal length and those with two.
        const auto& pp = CameraModelPrincipalPointIdxs(sample.code);
        const double cx = sample.params[pp[0]];
        const double cy = sample.params[pp[1]];
        // u and v start at 1, so a mapping that writes nothing cannot pass the comparison with
        // zero.
        double u = 1, v = 1, x = 0, y = 0;
        CameraModelImageToWorld(sample.code, sample.params.data(), cx, cy, u, v);
        // Exact comparison is intended: the centre minus itself is precisely zero.
        EXPECT_EQ(u, 0.0) << sample.label;
        EXPECT_EQ(v, 0.0) << sample.label;
        CameraModelWorldToImage(sample.code, sample.params.data(), 0, 0, x, y);
        EXPECT_EQ(x, cx) << sample.label;
        EXPECT_EQ(y, cy) << sample.label;
    }
}

// The field-of-view model maps the ideal radius r to atan(2r·tan(ω/2)) / ω; near ω = 0 the mapping must
// approach the identity smoothly from the closed form's side, without a jump where the series takes over.
TEST(CameraModel, FieldOfViewModelIsContinuousDownToZeroAngle)
{
    const double u = 0.6;
    const double v = -0.3;
    const double r = std::hypot(u, v);
    // 0.0101 and 0.0099 lie just on either side of 0.01, so a jump there would show up as an error
    // in one of them.
    for (double omega : {0.5, 0.0101, 0.0099, 1e-3, 1e-6, 0.0}) {
        // With focal length 1000 and the principal point at 0, the pixel is simply 1000 times the
        // distorted coordinate.
        const double params[] = {1000, 1000, 0, 0, omega};
        double x = 0, y = 0;
        CameraModelWorldToImage(kPinholeFOV, params, u, v, x, y);
        // At ω = 0 the closed form is 0/0. For small ω, tan(ω/2) is about ω/2, so the quotient
        // tends to atan(rω)/(rω), whose limit is 1. Long double keeps the reference more precise
        // than the tested value where the type is wider than double.
        const long double closed = omega == 0.0
                                       ? 1.0L
                                       : std::atan(2.0L * r * std::tan(omega / 2.0L)) / (static_cast<long double>(r) * omega);
        EXPECT_NEAR(x, static_cast<double>(1000 * u * closed), 1e-9) << omega;
        EXPECT_NEAR(y, static_cast<double>(1000 * v * closed), 1e-9) << omega;
    }
}

TEST(CameraModel, FisheyeModelsHaveNoDistortionOnTheAxis)
{
    for (std::uint32_t code : {kFisheye, kFisheyeRadial, kFisheyeSimpleRadial}) {
        // Focal length 1000 and a frame of 2000 by 1000, which puts the principal point at (1000,
        // 500).
        const std::vector<double> params = CameraModelInitParams(code, 1000, 2000, 1000);
        std::vector<double> distorted = params;
        // Sets just the trailing distortion coefficients: the last four of eight, two of five or
        // one of four. They must be nonzero, or a wrong distortion factor near the axis would go
        // unnoticed.
        for (std::size_t i = params.size() - (code == kFisheye ? 4 : code == kFisheyeRadial ? 2 : 1); i < params.size(); ++i)
            distorted[i] = 0.3;
        double x = 0, y = 0;
        // So close to the axis that dividing by the radius becomes delicate. The offset of 1000 ·
        // 1e-17 = 1e-14 pixels is below the resolution of a double at 1000 or 500, so the results
        // must equal the principal point.
        CameraModelWorldToImage(code, distorted.data(), 1e-17, -1e-17, x, y);
        EXPECT_EQ(x, 1000 + 1e-14) << code;
        EXPECT_EQ(y, 500 - 1e-14) << code;
    }
}

TEST(CameraModel, VivaMapsLikeKasoWithTheSameTwelveParameters)
{
    std::vector<double> kaso = KasoSampleParams();
    std::vector<double> viva = kaso;
    // The three extra parameters get values other than zero, so any influence on the mapping would
    // break the exact equality below.
    viva.insert(viva.end(), {1.0, 2.0, 3.0});
    for (double x : {0.0, 345.5, 3999.0}) {
        for (double y : {12.0, 1500.0, 2999.5}) {
            double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
            CameraModelImageToWorld(kKaso, kaso.data(), x, y, u1, v1);
            CameraModelImageToWorld(kKasoViva, viva.data(), x, y, u2, v2);
            EXPECT_EQ(u1, u2);
            EXPECT_EQ(v1, v2);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            CameraModelWorldToImage(kKaso, kaso.data(), u1, v1, x1, y1);
            CameraModelWorldToImage(kKasoViva, viva.data(), u1, v1, x2, y2);
            EXPECT_EQ(x1, x2);
            EXPECT_EQ(y1, y2);
        }
    }
}

TEST(CameraModel, CodesOutsideTheTableAreRefused)
{
    const double params[15] = {};
    // Codes from the gaps in the table, 4 and 5 between 3 and 6 for example, then one just past
    // its last entry and the largest value of the type.
    for (std::uint32_t code : {4u, 5u, 13u, 23u, 26u, 27u, 29u, 0xFFFFFFFFu}) {
        double a = 0, b = 0;
        EXPECT_THROW(CameraModelImageToWorld(code, params, 1, 1, a, b), std::domain_error) << code;
        EXPECT_THROW(CameraModelWorldToImage(code, params, 1, 1, a, b), std::domain_error) << code;
        EXPECT_THROW(CameraModelFocalLengthIdxs(code), std::domain_error) << code;
        EXPECT_THROW(CameraModelPrincipalPointIdxs(code), std::domain_error) << code;
        EXPECT_THROW(CameraModelInitParams(code, 1, 1, 1), std::domain_error) << code;
        // The name lookup differs from the others: it returns an empty string and does not throw.
        EXPECT_EQ(CameraModelIdToName(code), "") << code;
    }
    // Checks only the message; the loop above already establishes that code 4 throws.
    try {
        CameraModelInitParams(4, 1, 1, 1);
    } catch (const std::domain_error& error) {
        EXPECT_STREQ(error.what(), "Unknown Camera model");
    }
}

TEST(CameraModel, TableOfNamesIndicesAndDefaults)
{
    // focal and principal hold positions in the parameter array. A single focal position means
    // that both axes share one focal length.
    struct Row {
        std::uint32_t code;
        const char* name;
        std::vector<unsigned> focal;
        std::vector<unsigned> principal;
        std::vector<double> defaults;
    };
    // The defaults follow from SetModel with focal length 50 and a 4000 by 3000 frame: the centre
    // is (2000, 1500) and the model's own coefficients come after it. The field-of-view model
    // starts at 0.01, not 0.
    const Row rows[] = {
        {0, "SimplePinhole", {0}, {1, 2}, {50, 2000, 1500}},
        {1, "Pinhole", {0, 1}, {2, 3}, {50, 50, 2000, 1500}},
        {2, "Pinhole_Simple_Radial", {0}, {1, 2}, {50, 2000, 1500, 0}},
        {3, "Pinhole_Radial", {0}, {1, 2}, {50, 2000, 1500, 0, 0}},
        {6, "Pinhole_Radial_Tangential", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0, 0, 0, 0}},
        {7, "Fisheye", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0, 0, 0, 0}},
        {8, "Pinhole_OpenCV_Radial_Tangential", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0, 0, 0, 0, 0, 0, 0, 0}},
        {9, "Pinhole_FOV", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0.01}},
        {10, "Fisheye_Simple_Radial", {0}, {1, 2}, {50, 2000, 1500, 0}},
        {11, "Fisheye_Radial", {0}, {1, 2}, {50, 2000, 1500, 0, 0}},
        {12, "Fisheye_ThinPrism", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0, 0, 0, 0, 0, 0, 0, 0}},
        {24, "Kaso", {0}, {1, 2}, {50, 2000, 1500, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
        {25, "KasoViva", {0}, {1, 2}, {50, 2000, 1500, 0, 0, 1, 1, 1, 1, 0, 0, 0, 50, 0, 0}},
        {28, "Pinhole_BLK_Radial_Tangential", {0, 1}, {2, 3}, {50, 50, 2000, 1500, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CameraModelIdToName(row.code), row.name);
        EXPECT_EQ(CameraModelFocalLengthIdxs(row.code), row.focal) << row.name;
        EXPECT_EQ(CameraModelPrincipalPointIdxs(row.code), row.principal) << row.name;
        Camera camera;
        camera.SetModel(row.code, 50, 4000, 3000);
        EXPECT_EQ(camera.params, row.defaults) << row.name;
        // The record stores the code as a signed number, which leaves room for the -1 of a camera
        // without a model.
        EXPECT_EQ(camera.modelCode, static_cast<std::int32_t>(row.code));
        EXPECT_EQ(camera.ModelName(), row.name);
    }
    // Halves of odd sizes are not rounded.
    EXPECT_EQ(CameraModelInitParams(0, 10, 4001, 2999), (std::vector<double>{10, 2000.5, 1499.5}));
}

TEST(CameraModel, RecordAccessorsFollowTheIndexTables)
{
    const Camera fresh;
    EXPECT_EQ(fresh.cameraId, -1);
    EXPECT_EQ(fresh.modelCode, -1);
    EXPECT_EQ(fresh.flags, 0);
    EXPECT_EQ(fresh.width, 0u);
    EXPECT_TRUE(fresh.params.empty());
    EXPECT_FALSE(fresh.builtFromCamera);

    Camera camera;
    camera.SetModel(kPinholeRadialTangential, 100, 640, 480);
    // Different focal lengths and centre coordinates make a mixed-up index visible, and zero
    // distortion keeps the results below easy to work out.
    camera.params = {100, 110, 320.5, 240.5, 0, 0, 0, 0};
    EXPECT_EQ(camera.FocalLength(), 100);
    EXPECT_EQ(camera.FocalLengthY(), 110);
    EXPECT_EQ(camera.PrincipalPointX(), 320.5);
    EXPECT_EQ(camera.PrincipalPointY(), 240.5);
    // (420.5 - 320.5) / 100 and (350.5 - 240.5) / 110 both give 1.
    const auto normalised = camera.ImageToWorld({420.5, 350.5});
    EXPECT_DOUBLE_EQ(normalised[0], 1.0);
    EXPECT_DOUBLE_EQ(normalised[1], 1.0);
    // The way back: -1 · 100 + 320.5 = 220.5 and 0.5 · 110 + 240.5 = 295.5.
    const auto pixel = camera.WorldToImage({-1.0, 0.5});
    EXPECT_DOUBLE_EQ(pixel[0], 220.5);
    EXPECT_DOUBLE_EQ(pixel[1], 295.5);
}

} // namespace
