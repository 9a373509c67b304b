/*
 * Forwards the mappings and index queries to the camera-model functions with the stored code and
 * parameter array. SetModel has to run, or modelCode and params be filled directly, before the
 * mappings and the parameter accessors are used.
 */
#include "core/photo/camera/KasoLibAutoCamera.h"

#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include <cassert>

namespace KasoLibAuto {

namespace {

// The default modelCode -1 becomes 4294967295, which no table entry has, so an unset camera makes
// the index queries throw and ModelName return an empty string.
std::uint32_t Code(std::int32_t modelCode) { return static_cast<std::uint32_t>(modelCode); }

} // namespace

void Camera::SetModel(std::uint32_t code, double f, std::uint32_t imageWidth, std::uint32_t imageHeight)
{
    // Fetched before a member changes, so an unknown code throws and leaves the camera as it was.
    std::vector<double> defaults = CameraModelInitParams(code, f, imageWidth, imageHeight);
    modelCode = static_cast<std::int32_t>(code);
    width = imageWidth;
    height = imageHeight;
    params = std::move(defaults);
}

Camera::Vector2 Camera::ImageToWorld(const Vector2& pixel) const
{
    assert(params.size() >= CameraModelNumParams(Code(modelCode)));
    Vector2 normalised{};
    CameraModelImageToWorld(Code(modelCode), params.data(), pixel[0], pixel[1], normalised[0], normalised[1]);
    return normalised;
}

Camera::Vector2 Camera::WorldToImage(const Vector2& normalised) const
{
    assert(params.size() >= CameraModelNumParams(Code(modelCode)));
    Vector2 pixel{};
    CameraModelWorldToImage(Code(modelCode), params.data(), normalised[0], normalised[1], pixel[0], pixel[1]);
    return pixel;
}

std::string Camera::ModelName() const { return CameraModelIdToName(Code(modelCode)); }

double Camera::FocalLength() const { return params[FocalLengthIdxs()[0]]; }

// A model with one focal length has a one-entry index list, so entry 1 must not be read for it.
double Camera::FocalLengthY() const { return params[FocalLengthIdxs()[1]]; }

double Camera::PrincipalPointX() const { return params[PrincipalPointIdxs()[0]]; }

double Camera::PrincipalPointY() const { return params[PrincipalPointIdxs()[1]]; }

const std::vector<unsigned>& Camera::FocalLengthIdxs() const { return CameraModelFocalLengthIdxs(Code(modelCode)); }

const std::vector<unsigned>& Camera::PrincipalPointIdxs() const
{
    return CameraModelPrincipalPointIdxs(Code(modelCode));
}

} // namespace KasoLibAuto
