/*
 * Supplies one labelled parameter vector for each mapping case, so that different tests work on
 * the same cameras. ModelSamples builds the whole table, and SampleByLabel hands out entries from
 * a single cached copy of it. The order of the numbers in a vector is the one the model code
 * expects, so tests may address them by index.
 */
#pragma once
// Plausible parameter sets of every camera model for a 4000 x 3000 pixel image, used by the mapping tests.

#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The label identifies a sample, not the code: several samples can share a model code.
struct ModelSample {
    std::string label;
    std::uint32_t code;
    std::vector<double> params;
};

inline constexpr double kSampleWidth = 4000;
inline constexpr double kSampleHeight = 3000;

// Codes 24 and 25: 6 µm pixels mapped to millimetres with y upwards about the image centre.
inline std::vector<double> KasoSampleParams()
{
    // The mapping puts the image centre at zero: 0.006 * 2000 - 12 = 0 and -0.006 * 1500 + 9 = 0.
    // The negative factor turns y upwards. Changing the pixel size means changing the offsets with
    // it.
    return {8333.3, 2000, 1500, 0.05, -0.03, 0.006, -0.006, -12.0, 9.0, -3e-5, 2e-8, 10.0};
}

inline std::vector<ModelSample> ModelSamples()
{
    using namespace KasoLibAuto;
    std::vector<double> viva = KasoSampleParams();
    // This model takes the twelve values above and three more, fifteen in all.
    viva.insert(viva.end(), {8300.0, 0.1, -0.2});
    return {
        {"SimplePinhole", kSimplePinhole, {3000, 2000, 1500}},
        {"Pinhole", kPinhole, {3000, 3010, 2000.5, 1499.5}},
        {"PinholeSimpleRadial", kPinholeSimpleRadial, {3000, 2010, 1490, -0.08}},
        {"PinholeRadial", kPinholeRadial, {3000, 1990, 1505, -0.12, 0.05}},
        {"PinholeRadialTangential", kPinholeRadialTangential, {3000, 3010, 2005, 1495, -0.1, 0.03, 0.001, -0.0005}},
        {"Fisheye", kFisheye, {2000, 2005, 2003, 1497, 0.05, -0.01, 0.003, -0.0005}},
        {"OpenCVRadialTangential",
         kPinholeOpenCVRadialTangential,
         {3000, 3000, 2000, 1500, 0.1, -0.05, 0.001, 0.0005, 0.01, 0.12, -0.03, 0.005}},
        {"FOV", kPinholeFOV, {2000, 2000, 2000, 1500, 0.9}},
        {"FOVSeriesBand", kPinholeFOV, {3000, 3000, 2000, 1500, 0.0099}},
        {"FOVTiny", kPinholeFOV, {3000, 3000, 2000, 1500, 1e-7}},
        {"FOVZero", kPinholeFOV, {3000, 3000, 2000, 1500, 0.0}},
        {"FisheyeSimpleRadial", kFisheyeSimpleRadial, {2000, 2000, 1500, 0.03}},
        {"FisheyeRadial", kFisheyeRadial, {2000, 2000, 1500, 0.03, -0.005}},
        {"FisheyeThinPrism",
         kFisheyeThinPrism,
         {2000, 2000, 2000, 1500, 0.02, -0.005, 0.0005, -0.0003, 0.001, 0.0002, 0.0004, -0.0002}},
        {"Kaso", kKaso, KasoSampleParams()},
        {"KasoViva", kKasoViva, viva},
        {"BLKRadialTangential", kPinholeBLKRadialTangential, {3000, 3005, 2000, 1500, -0.1, 0.04, 0.0007, -0.0004, -0.01}},
    };
}

// The sample with this label.
inline const ModelSample& SampleByLabel(const std::string& label)
{
    // Static, so the table is built once and the returned reference stays valid after the call.
    static const std::vector<ModelSample> samples = ModelSamples();
    for (const ModelSample& sample : samples) {
        if (sample.label == label)
            return sample;
    }
    // A mistyped label stops the test here instead of comparing the wrong camera.
    throw std::invalid_argument(label);
}
