#pragma once
// The catalogue of lens and sensor models of the automatic-measurement side: per model code a name, a fixed
// parameter order and the two mappings between pixel positions and normalised image coordinates (the
// pinhole direction (u, v, 1) divided by the focal length).
//
// Focal lengths and principal points are in pixels; for codes 24 and 25 xh, yh and R0 are in millimetres of
// the image plane and a1 ... a4 map pixels to millimetres. Every function but CameraModelIdToName throws
// std::domain_error("Unknown Camera model") for a code not in the table. The mappings read as many
// parameters as the model has and do not check the array. They keep no state, so any thread may call them.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KasoLibAuto {

// The model codes of the table.
enum CameraModelCode : std::uint32_t {
    kSimplePinhole = 0,                 // f, cx, cy
    kPinhole = 1,                       // fx, fy, cx, cy
    kPinholeSimpleRadial = 2,           // f, cx, cy, k
    kPinholeRadial = 3,                 // f, cx, cy, k1, k2
    kPinholeRadialTangential = 6,       // fx, fy, cx, cy, k1, k2, p1, p2
    kFisheye = 7,                       // fx, fy, cx, cy, k1, k2, k3, k4
    kPinholeOpenCVRadialTangential = 8, // fx, fy, cx, cy, k1, k2, p1, p2, k3, k4, k5, k6
    kPinholeFOV = 9,                    // fx, fy, cx, cy, omega
    kFisheyeSimpleRadial = 10,          // f, cx, cy, k
    kFisheyeRadial = 11,                // f, cx, cy, k1, k2
    kFisheyeThinPrism = 12,             // fx, fy, cx, cy, k1, k2, p1, p2, k3, k4, sx1, sy1
    kKaso = 24,                         // f, x0, y0, xh, yh, a1, a2, a3, a4, R1, R2, R0
    kKasoViva = 25,                     // the twelve of code 24, then cV, X0V, Y0V (not used by the mappings)
    kPinholeBLKRadialTangential = 28,   // fx, fy, cx, cy, k1, k2, p1, p2, k3
};

// Pixel (x, y) to normalised (u, v). Distorting models undo their distortion by Newton's method, at most
// 100 steps; without convergence the last estimate stands.
KASO_API void CameraModelImageToWorld(std::uint32_t code, const double* params, double x, double y, double& u,
                                      double& v);
// Normalised (u, v) to pixel (x, y).
KASO_API void CameraModelWorldToImage(std::uint32_t code, const double* params, double u, double v, double& x,
                                      double& y);

// Indices of the focal lengths ({0} or {0, 1}) and of the principal point ({1, 2} or {2, 3}).
KASO_API const std::vector<unsigned>& CameraModelFocalLengthIdxs(std::uint32_t code);
KASO_API const std::vector<unsigned>& CameraModelPrincipalPointIdxs(std::uint32_t code);
// The model's parameters for focal length f (pixels) and an image of width x height pixels: the focal
// length(s), the image centre, then zeros; omega 0.01 for code 9; a1 ... a4 = 1 for codes 24 and 25, and
// cV = f for code 25.
KASO_API std::vector<double> CameraModelInitParams(std::uint32_t code, double f, std::uint32_t width,
                                                   std::uint32_t height);
// Number of parameters of the model.
KASO_API std::size_t CameraModelNumParams(std::uint32_t code);
// The model's name; empty for a code not in the table.
KASO_API std::string CameraModelIdToName(std::uint32_t code);

} // namespace KasoLibAuto
