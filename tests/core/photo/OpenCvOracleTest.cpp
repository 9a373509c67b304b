// The lens models that OpenCV also has, checked against OpenCV's own functions on seeded points.

#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include "tests/core/photo/ModelSamples.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace KasoLibAuto;

// Decides which OpenCV functions give the expected values and how far out the test points reach.
enum class Family { Pinhole, Fisheye };

// Links a sample, by its label, to the same lens in OpenCV's terms. The focal lengths and the
// principal point are not repeated here, as CameraMatrix takes them from the sample.
struct OracleCase {
    std::string label;
    std::uint32_t code;
    Family family;
    // OpenCV's distortion coefficients for the parameters of the sample.
    std::vector<double> coefficients;
};

cv::Matx33d CameraMatrix(const ModelSample& sample)
{
    const auto& focal = CameraModelFocalLengthIdxs(sample.code);
    const auto& pp = CameraModelPrincipalPointIdxs(sample.code);
    const double fx = sample.params[focal[0]];
    // Models with a single focal length have one index, so back() is the same entry as focal[0]
    // and fy equals fx.
    const double fy = sample.params[focal.back()];
    return {fx, 0, sample.params[pp[0]], 0, fy, sample.params[pp[1]], 0, 0, 1};
}

std::vector<OracleCase> Cases()
{
    const auto p = [](const std::string& label) { return SampleByLabel(label).params; };
    // The distortion starts at index 3 in models with one focal length (f, cx, cy) and at index 4
    // in those with two (fx, fy, cx, cy). Coefficients that a model lacks are filled with 0 below,
    // because OpenCV accepts only certain lengths, four being the shortest.
    const std::vector<double> srad = p("PinholeSimpleRadial");
    const std::vector<double> rad = p("PinholeRadial");
    const std::vector<double> tan = p("PinholeRadialTangential");
    const std::vector<double> cv8 = p("OpenCVRadialTangential");
    const std::vector<double> blk = p("BLKRadialTangential");
    const std::vector<double> fish = p("Fisheye");
    const std::vector<double> fsr = p("FisheyeSimpleRadial");
    const std::vector<double> fr = p("FisheyeRadial");
    return {
        {"PinholeSimpleRadial", kPinholeSimpleRadial, Family::Pinhole, {srad[3], 0, 0, 0}},
        {"PinholeRadial", kPinholeRadial, Family::Pinhole, {rad[3], rad[4], 0, 0}},
        {"PinholeRadialTangential", kPinholeRadialTangential, Family::Pinhole, {tan[4], tan[5], tan[6], tan[7]}},
        {"OpenCVRadialTangential",
         kPinholeOpenCVRadialTangential,
         Family::Pinhole,
         {cv8[4], cv8[5], cv8[6], cv8[7], cv8[8], cv8[9], cv8[10], cv8[11]}},
        {"BLKRadialTangential", kPinholeBLKRadialTangential, Family::Pinhole, {blk[4], blk[5], blk[6], blk[7], blk[8]}},
        {"Fisheye", kFisheye, Family::Fisheye, {fish[4], fish[5], fish[6], fish[7]}},
        {"FisheyeSimpleRadial", kFisheyeSimpleRadial, Family::Fisheye, {fsr[3], 0, 0, 0}},
        {"FisheyeRadial", kFisheyeRadial, Family::Fisheye, {fr[3], fr[4], 0, 0}},
    };
}

// Normalised positions spread over the footprint of the 4000 x 3000 frame.
std::vector<cv::Point2d> SeededNormalised(Family family)
{
    std::mt19937 random(35);
    // For the fisheye the edge at 1.8 is about 61 degrees off the axis. For the pinhole 0.6 * 3000
    // = 1800 pixels stays within the half width of 2000. The factor 0.75 for v is the frame's
    // ratio of 3000 to 4000.
    const double reach = family == Family::Fisheye ? 1.8 : 0.6;
    std::uniform_real_distribution<double> u(-reach, reach);
    std::uniform_real_distribution<double> v(-0.75 * reach, 0.75 * reach);
    std::vector<cv::Point2d> points;
    for (int i = 0; i < 200; ++i)
        points.emplace_back(u(random), v(random));
    return points;
}

std::vector<cv::Point2d> SeededPixels()
{
    // The fixed seed makes a failing point index repeatable from run to run with the same library.
    std::mt19937 random(3507);
    std::uniform_real_distribution<double> x(0, kSampleWidth);
    std::uniform_real_distribution<double> y(0, kSampleHeight);
    std::vector<cv::Point2d> points;
    for (int i = 0; i < 200; ++i)
        points.emplace_back(x(random), y(random));
    return points;
}

// Maps normalised positions to pixels with OpenCV and keeps their order, so that the tests can
// compare by index.
std::vector<cv::Point2d> OpenCvDistort(const OracleCase& c, const cv::Matx33d& k,
                                       const std::vector<cv::Point2d>& normalised)
{
    std::vector<cv::Point2d> pixels;
    if (c.family == Family::Fisheye) {
        cv::fisheye::distortPoints(normalised, pixels, k, c.coefficients);
        return pixels;
    }
    // projectPoints takes points in space. With z = 1 and neither rotation nor translation, the
    // projection leaves x and y as they are, and just the lens and the camera matrix act on them.
    std::vector<cv::Point3d> rays;
    for (const cv::Point2d& p : normalised)
        rays.emplace_back(p.x, p.y, 1.0);
    cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), k, c.coefficients, pixels);
    return pixels;
}

std::vector<cv::Point2d> OpenCvUndistort(const OracleCase& c, const cv::Matx33d& k,
                                         const std::vector<cv::Point2d>& pixels)
{
    // OpenCV inverts the distortion iteratively, and its default criteria stop after a few steps.
    // The expected values have to be more exact than the tolerance of the test, hence up to 500
    // steps.
    const cv::TermCriteria tight(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 500, 1e-15);
    std::vector<cv::Point2d> normalised;
    if (c.family == Family::Fisheye)
        cv::fisheye::undistortPoints(pixels, normalised, k, c.coefficients, cv::noArray(), cv::noArray(), tight);
    else
        cv::undistortPoints(pixels, normalised, k, c.coefficients, cv::noArray(), cv::noArray(), tight);
    // No new camera matrix was passed to either call, so the results are normalised positions and
    // not pixels.
    return normalised;
}

TEST(CameraModelOracle, WorldToImageAgreesWithOpenCv)
{
    for (const OracleCase& c : Cases()) {
        const ModelSample& sample = SampleByLabel(c.label);
        const std::vector<cv::Point2d> normalised = SeededNormalised(c.family);
        const std::vector<cv::Point2d> expected = OpenCvDistort(c, CameraMatrix(sample), normalised);
        for (std::size_t i = 0; i < normalised.size(); ++i) {
            double x = 0, y = 0;
            // The model writes its result into x and y, here in pixels, so 1e-8 is a tolerance in
            // pixels.
            CameraModelWorldToImage(c.code, sample.params.data(), normalised[i].x, normalised[i].y, x, y);
            EXPECT_NEAR(x, expected[i].x, 1e-8) << c.label << " point " << i;
            EXPECT_NEAR(y, expected[i].y, 1e-8) << c.label << " point " << i;
        }
    }
}

TEST(CameraModelOracle, ImageToWorldAgreesWithOpenCv)
{
    for (const OracleCase& c : Cases()) {
        const ModelSample& sample = SampleByLabel(c.label);
        const std::vector<cv::Point2d> pixels = SeededPixels();
        const std::vector<cv::Point2d> expected = OpenCvUndistort(c, CameraMatrix(sample), pixels);
        // The first parameter is a focal length in each model used here. A difference of 1e-9 in u
        // at a focal length of 3000 counts as 3e-6 pixels and would already fail.
        const double focal = sample.params[0];
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            double u = 0, v = 0;
            CameraModelImageToWorld(c.code, sample.params.data(), pixels[i].x, pixels[i].y, u, v);
            // Compared in pixels of the focal length.
            EXPECT_NEAR(u * focal, expected[i].x * focal, 1e-6) << c.label << " point " << i;
            EXPECT_NEAR(v * focal, expected[i].y * focal, 1e-6) << c.label << " point " << i;
        }
    }
}

// Without its fourth radial coefficient the thin-prism fisheye model is OpenCV's thin-prism model applied
// to the angle-mapped ray: s1 = sx1, s3 = sy1.
TEST(CameraModelOracle, ThinPrismFisheyeIsOpenCvThinPrismOnTheAngle)
{
    // A copy, because the sample itself is shared by all tests in the program.
    std::vector<double> params = SampleByLabel("FisheyeThinPrism").params;
    params[9] = 0.0;
    // OpenCV's order is k1, k2, p1, p2, k3 to k6, s1 to s4. With k4 to k6 at 0 the rational
    // denominator is 1, and with s2 and s4 at 0 the prism terms of fourth order drop out.
    const std::vector<double> coefficients = {params[4], params[5], params[6], params[7], params[8], 0, 0, 0,
                                              params[10], 0,         params[11], 0};
    const cv::Matx33d k(params[0], 0, params[2], 0, params[1], params[3], 0, 0, 1);
    std::vector<cv::Point3d> rays;
    const std::vector<cv::Point2d> normalised = SeededNormalised(Family::Fisheye);
    for (const cv::Point2d& p : normalised) {
        const double r = std::hypot(p.x, p.y);
        // Scales the position so that its length becomes the angle atan(r) while its direction
        // stays: for r = 1 the length is 0.785.
        rays.emplace_back(p.x * std::atan(r) / r, p.y * std::atan(r) / r, 1.0);
    }
    std::vector<cv::Point2d> expected;
    cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), k, coefficients, expected);
    for (std::size_t i = 0; i < normalised.size(); ++i) {
        double x = 0, y = 0;
        // Gets the unscaled position, because the fisheye model maps to the angle itself. Passing
        // the scaled ray would apply that step twice.
        CameraModelWorldToImage(kFisheyeThinPrism, params.data(), normalised[i].x, normalised[i].y, x, y);
        EXPECT_NEAR(x, expected[i].x, 1e-8) << i;
        EXPECT_NEAR(y, expected[i].y, 1e-8) << i;
    }
}

} // namespace
