#pragma once
// One entry of a camera-calibration catalogue: sensor and pixel size, focal length and camera model, from
// which a camera can be initialised (KaCamera::SetFromCalibEntry).

#include "core/KasoExport.h"
#include "core/geometry/KaMinMaxMeanValue.h"
#include "core/objects/KaListnode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class KASO_API KaCameraCalibEntry : public KaListnode {
public:
    KaCameraCalibEntry();
    KaCameraCalibEntry(const KaCameraCalibEntry& other);
    KaCameraCalibEntry(KaCameraCalibEntry&& other) noexcept;
    KaCameraCalibEntry& operator=(const KaCameraCalibEntry& other);
    KaCameraCalibEntry& operator=(KaCameraCalibEntry&& other) noexcept;
    ~KaCameraCalibEntry() override;

    // make + model + "%d%d%f%02d" of width, height, focal length and key suffix ("C" locale).
    std::string GetKey() const;

    std::int32_t flagWord = 0;
    // The first two parts of the key.
    std::string make;
    std::string model;
    // Sensor size in pixels.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Millimetres per pixel.
    double pixelSize = 0;
    // Millimetres.
    double focalLength = 20.0;
    // options[1] selects the calibration flags 7 in place of 5.
    std::array<bool, 3> options{true, false, false};
    std::int32_t kind = 0;
    // Code of the camera-model table.
    std::int32_t libModelCode = 0;
    std::int32_t keySuffix = 0;
    std::int32_t extra = 0;
    KaMinMaxMeanValue statistic;
    double value = 0;
    std::vector<std::uint32_t> values;

private:
    void CopyFrom(const KaCameraCalibEntry& other);
};
