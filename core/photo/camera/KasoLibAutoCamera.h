#pragma once
// Camera of the automatic-measurement side: one model of the camera-model table with its parameters and
// the image size, mapping pixels to normalised image coordinates and back. A value type.

#include "core/KasoExport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KasoLibAuto {

class KASO_API Camera {
public:
    using Vector2 = std::array<double, 2>;

    // Stores the model code, width and height, and the model's default parameters for focal length f.
    // Throws std::domain_error for a code not in the table.
    void SetModel(std::uint32_t code, double f, std::uint32_t width, std::uint32_t height);

    // Pixel to normalised coordinates and back. params must hold the model's parameters.
    Vector2 ImageToWorld(const Vector2& pixel) const;
    Vector2 WorldToImage(const Vector2& normalised) const;

    std::string ModelName() const;
    // params at the focal-length and principal-point indices; FocalLengthY only for models with two
    // focal lengths.
    double FocalLength() const;
    double FocalLengthY() const;
    double PrincipalPointX() const;
    double PrincipalPointY() const;
    const std::vector<unsigned>& FocalLengthIdxs() const;
    const std::vector<unsigned>& PrincipalPointIdxs() const;

    bool operator==(const Camera& other) const = default;

    // Id of the KaCamera the record was built from.
    std::int32_t cameraId = -1;
    std::int32_t modelCode = -1;
    // Receives the calibration flags of the KaCamera; nothing reads it.
    std::int32_t flags = 0;
    // Image size in pixels.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The model's parameters in table order.
    std::vector<double> params;
    // Set whenever a KaCamera fills the record; nothing reads it.
    bool builtFromCamera = false;
};

} // namespace KasoLibAuto
