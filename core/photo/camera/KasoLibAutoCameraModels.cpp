/*
 * Maps between pixels and normalised coordinates for a fixed table of camera models. Both mappings
 * look up the model and take focal length, principal point and distortion values from fixed places
 * in the parameter array. WorldToImage adds the displacement from Distortion, and ImageToWorld
 * removes it through Undistort, which evaluates the same Distortion repeatedly, so a changed
 * formula there reaches both directions. The field-of-view model has closed forms both ways, and
 * codes 24 and 25 take a separate path through millimetres.
 */
#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace KasoLibAuto {

namespace {

// count is the length of the parameter array, and oneFocal shifts the position of everything
// behind the focal length, so both must agree with the order given in CameraModelCode.
struct Model {
    std::uint32_t code;
    const char* name;
    std::size_t count;
    bool oneFocal;
};

constexpr std::array<Model, 14> kModels{{
    {kSimplePinhole, "SimplePinhole", 3, true},
    {kPinhole, "Pinhole", 4, false},
    {kPinholeSimpleRadial, "Pinhole_Simple_Radial", 4, true},
    {kPinholeRadial, "Pinhole_Radial", 5, true},
    {kPinholeRadialTangential, "Pinhole_Radial_Tangential", 8, false},
    {kFisheye, "Fisheye", 8, false},
    {kPinholeOpenCVRadialTangential, "Pinhole_OpenCV_Radial_Tangential", 12, false},
    {kPinholeFOV, "Pinhole_FOV", 5, false},
    {kFisheyeSimpleRadial, "Fisheye_Simple_Radial", 4, true},
    {kFisheyeRadial, "Fisheye_Radial", 5, true},
    {kFisheyeThinPrism, "Fisheye_ThinPrism", 12, false},
    {kKaso, "Kaso", 12, true},
    {kKasoViva, "KasoViva", 15, true},
    {kPinholeBLKRadialTangential, "Pinhole_BLK_Radial_Tangential", 9, false},
}};

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Codes have gaps, such as 3 to 6 and 12 to 24, so the table is searched by value and not indexed.
const Model* FindModel(std::uint32_t code)
{
    for (const Model& model : kModels) {
        if (model.code == code)
            return &model;
    }
    return nullptr;
}

const Model& RequireModel(std::uint32_t code)
{
    const Model* model = FindModel(code);
    if (!model)
        throw std::domain_error("Unknown Camera model");
    return *model;
}

// Where the distortion values start: after the principal point, or at R1 for codes 24 and 25.
const double* DistortionParams(const Model& model, const double* params)
{
    // From here e[0], e[1] and e[2] are R1, R2 and R0.
    if (model.code == kKaso || model.code == kKasoViva)
        return params + 9;
    // For SimplePinhole the result points one past the third and last value and must not be read.
    return params + (model.oneFocal ? 3 : 4);
}

// The displacement (du, dv) that the model's lens adds to the normalised position (u, v).
void Distortion(std::uint32_t code, const double* e, double u, double v, double& du, double& dv)
{
    const double r2 = u * u + v * v;
    switch (code) {
    case kPinholeSimpleRadial: {
        const double radial = e[0] * r2;
        du = radial * u;
        dv = radial * v;
        return;
    }
    case kPinholeRadial: {
        const double radial = e[0] * r2 + e[1] * r2 * r2;
        du = radial * u;
        dv = radial * v;
        return;
    }
    case kPinholeRadialTangential: {
        const double radial = e[0] * r2 + e[1] * r2 * r2;
        du = radial * u + 2.0 * e[2] * u * v + e[3] * (r2 + 2.0 * u * u);
        dv = radial * v + 2.0 * e[3] * u * v + e[2] * (r2 + 2.0 * v * v);
        return;
    }
    case kPinholeBLKRadialTangential:
    case kPinholeOpenCVRadialTangential: {
        // The third radial coefficient sits at e[4], behind the two tangential values. radial
        // includes the 1 of the undistorted position, which the final - u and - v take out again
        // to leave a displacement.
        double radial = 1.0 + e[0] * r2 + e[1] * r2 * r2 + e[4] * r2 * r2 * r2;
        // The BLK model has five distortion values, so e[5] to e[7] exist only for the OpenCV
        // model.
        if (code == kPinholeOpenCVRadialTangential)
            radial /= 1.0 + e[5] * r2 + e[6] * r2 * r2 + e[7] * r2 * r2 * r2;
        du = radial * u + 2.0 * e[2] * u * v + e[3] * (r2 + 2.0 * u * u) - u;
        dv = radial * v + 2.0 * e[3] * u * v + e[2] * (r2 + 2.0 * v * v) - v;
        return;
    }
    case kFisheye:
    case kFisheyeRadial:
    case kFisheyeSimpleRadial: {
        const double r = std::sqrt(r2);
        // On the axis thetaD / r would be 0 / 0.
        if (r <= kEpsilon) {
            du = dv = 0.0;
            return;
        }
        // Even with all coefficients 0 the position moves: for u = 1, v = 0, theta is atan(1) =
        // 0.785, so du = -0.215. WorldToImage therefore has no atan step of its own for these
        // three models.
        const double theta = std::atan(r);
        const double t2 = theta * theta;
        double series = e[0] * t2;
        // A further term is read only where the model has it: Fisheye_Simple_Radial holds one
        // coefficient, Fisheye_Radial two and Fisheye four.
        if (code != kFisheyeSimpleRadial)
            series += e[1] * t2 * t2;
        if (code == kFisheye)
            series += e[2] * t2 * t2 * t2 + e[3] * t2 * t2 * t2 * t2;
        const double thetaD = theta * (1.0 + series);
        du = thetaD * u / r - u;
        dv = thetaD * v / r - v;
        return;
    }
    case kFisheyeThinPrism: {
        // Expects a position already scaled to the angle; the atan step lies in WorldToImage and
        // its inverse in ImageToWorld.
        const double radial = e[0] * r2 + e[1] * r2 * r2 + e[4] * r2 * r2 * r2 + e[5] * r2 * r2 * r2 * r2;
        du = radial * u + 2.0 * e[2] * u * v + e[3] * (r2 + 2.0 * u * u) + e[6] * r2;
        dv = radial * v + 2.0 * e[3] * u * v + e[2] * (r2 + 2.0 * v * v) + e[7] * r2;
        return;
    }
    case kKaso:
    case kKasoViva: {
        // The polynomial is shifted to vanish at radius R0. With R1 = -1e-4, R2 = 0, R0 = 10 and u
        // = 12, v = 0, delta is -1e-4 · (144 - 100) = -0.0044 and du = -0.0528.
        const double r02 = e[2] * e[2];
        const double delta = e[0] * (r2 - r02) + e[1] * (r2 * r2 - r02 * r02);
        du = delta * u;
        dv = delta * v;
        return;
    }
    default:
        du = dv = 0.0;
        return;
    }
}

// Solves p + D(p) = (u, v) for p by Newton's method with a central-difference Jacobian. It stops once a
// step is below 1e-12 (a few nanopixels): a stop at 1e-5 left up to 2e-6 pixels.
void Undistort(std::uint32_t code, const double* e, double& u, double& v)
{
    constexpr int kMaxIterations = 100;
    constexpr double kMaxStepSquared = 1e-24;
    constexpr double kRelativeStep = 1e-6;
    const double u0 = u;
    const double v0 = v;
    double x = u;
    double y = v;
    for (int i = 0; i < kMaxIterations; ++i) {
        // The difference step scales with the coordinate; the floor keeps it above 0 at x = 0,
        // where the quotients below would divide by 0.
        const double hu = std::max(kEpsilon, std::abs(kRelativeStep * x));
        const double hv = std::max(kEpsilon, std::abs(kRelativeStep * y));
        double du = 0, dv = 0, du0 = 0, dv0 = 0, du1 = 0, dv1 = 0, du2 = 0, dv2 = 0, du3 = 0, dv3 = 0;
        Distortion(code, e, x, y, du, dv);
        Distortion(code, e, x - hu, y, du0, dv0);
        Distortion(code, e, x + hu, y, du1, dv1);
        Distortion(code, e, x, y - hv, du2, dv2);
        Distortion(code, e, x, y + hv, du3, dv3);
        const double j00 = 1.0 + (du1 - du0) / (2.0 * hu);
        const double j10 = (dv1 - dv0) / (2.0 * hu);
        const double j01 = (du3 - du2) / (2.0 * hv);
        const double j11 = 1.0 + (dv3 - dv2) / (2.0 * hv);
        const double det = j00 * j11 - j01 * j10;
        const double ru = x + du - u0;
        const double rv = y + dv - v0;
        // Solves the 2 x 2 system for the step by Cramer's rule. For Pinhole_Simple_Radial with k
        // = 0.1 and target (1.1, 0), the first residual is 0.1331 and j00 is 1.363, so x goes from
        // 1.1 to 1.0023 on its way to 1.
        const double stepU = (j11 * ru - j01 * rv) / det;
        const double stepV = (-j10 * ru + j00 * rv) / det;
        x -= stepU;
        y -= stepV;
        if (stepU * stepU + stepV * stepV < kMaxStepSquared)
            break;
    }
    u = x;
    v = y;
}

// tan(z) / z and atan(z) / z, from their series where the quotient would lose digits or be 0 / 0.
double TanOverArgument(double z)
{
    const double z2 = z * z;
    // The first term left out of either series is below 1e-18 at this limit, far under the
    // resolution of a double near 1.
    if (std::abs(z) < 1e-3)
        return 1.0 + z2 / 3.0 + 2.0 * z2 * z2 / 15.0;
    return std::tan(z) / z;
}

double AtanOverArgument(double z)
{
    const double z2 = z * z;
    if (std::abs(z) < 1e-3)
        return 1.0 - z2 / 3.0 + z2 * z2 / 5.0;
    return std::atan(z) / z;
}

// Field-of-view model: the distorted radius is atan(2r·tan(ω/2)) / ω for the ideal radius r, and the ideal
// radius tan(rd·ω) / (2·tan(ω/2)) for the distorted radius rd. Both factors are written as products of the
// two quotients above, so that they keep their digits for ω and r near 0.
double FovDistortFactor(double omega, double r2)
{
    const double halfTan = std::tan(omega / 2.0);
    // The product equals atan(2r·halfTan) / (omega·r), the ratio of distorted to ideal radius, and
    // is 1 at omega = 0. For omega = 1, r = 1 the distorted radius is about 0.83, and
    // FovUndistortFactor takes it back to 1.
    return TanOverArgument(omega / 2.0) * AtanOverArgument(2.0 * std::sqrt(r2) * halfTan);
}

double FovUndistortFactor(double omega, double r2)
{
    return TanOverArgument(std::sqrt(r2) * omega) / TanOverArgument(omega / 2.0);
}

// a1 and a2 scale, a3 and a4 shift. Invert divides by a1 and a2, so neither may be 0.
struct Affine {
    double a1, a2, a3, a4;

    void Apply(double& x, double& y) const
    {
        x = a1 * x + a3;
        y = a2 * y + a4;
    }
    void Invert(double& x, double& y) const
    {
        x = (x - a3) / a1;
        y = (y - a4) / a2;
    }
};

struct Intrinsics {
    double fx, fy, cx, cy;
};

Intrinsics GetIntrinsics(const Model& model, const double* p)
{
    if (model.oneFocal)
        return {p[0], p[0], p[1], p[2]};
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

void CameraModelImageToWorld(std::uint32_t code, const double* params, double x, double y, double& u, double& v)
{
    const Model& model = RequireModel(code);
    const double* e = DistortionParams(model, params);
    // The pixel goes to millimetres, loses the offset xh, yh and then its distortion, and returns
    // to pixels before x0, y0 and f are taken out. v is negated before Undistort and again after
    // it, matching the -pv and - dv in WorldToImage; changing one side alone would break the round
    // trip.
    if (code == kKaso || code == kKasoViva) {
        const Affine m{params[5], params[6], params[7], params[8]};
        double pu = x;
        double pv = y;
        m.Apply(pu, pv);
        pu -= params[3];
        pv = -(pv - params[4]);
        Undistort(code, e, pu, pv);
        pv = -pv;
        m.Invert(pu, pv);
        u = (pu - params[1]) / params[0];
        v = (pv - params[2]) / params[0];
        return;
    }
    const Intrinsics in = GetIntrinsics(model, params);
    u = (x - in.cx) / in.fx;
    v = (y - in.cy) / in.fy;
    switch (code) {
    case kSimplePinhole:
    case kPinhole:
        return;
    case kPinholeFOV: {
        const double g = FovUndistortFactor(e[0], u * u + v * v);
        u *= g;
        v *= g;
        return;
    }
    case kFisheyeThinPrism: {
        Undistort(code, e, u, v);
        const double theta = std::sqrt(u * u + v * v);
        const double g = std::cos(theta) * theta;
        // Scales the angle back to a radius by tan(theta) / theta: theta = 1 gives 1.557. At theta
        // near 0, or where the cosine is 0 or negative, u and v stay as Undistort left them.
        if (g > kEpsilon) {
            const double factor = std::sin(theta) / g;
            u *= factor;
            v *= factor;
        }
        return;
    }
    default:
        Undistort(code, e, u, v);
        return;
    }
}

void CameraModelWorldToImage(std::uint32_t code, const double* params, double u, double v, double& x, double& y)
{
    const Model& model = RequireModel(code);
    const double* e = DistortionParams(model, params);
    if (code == kKaso || code == kKasoViva) {
        const Affine m{params[5], params[6], params[7], params[8]};
        double pu = params[0] * u + params[1];
        double pv = params[0] * v + params[2];
        m.Apply(pu, pv);
        double du = 0;
        double dv = 0;
        Distortion(code, e, pu, -pv, du, dv);
        pu = pu + du + params[3];
        pv = pv - dv + params[4];
        m.Invert(pu, pv);
        x = pu;
        y = pv;
        return;
    }
    const Intrinsics in = GetIntrinsics(model, params);
    switch (code) {
    case kSimplePinhole:
    case kPinhole:
        break;
    case kPinholeFOV: {
        const double f = FovDistortFactor(e[0], u * u + v * v);
        u *= f;
        v *= f;
        break;
    }
    case kFisheyeThinPrism: {
        const double r = std::sqrt(u * u + v * v);
        if (r > kEpsilon) {
            const double factor = std::atan(r) / r;
            u *= factor;
            v *= factor;
        }
        // The angle-scaled position still needs the polynomial displacement of the default branch.
        [[fallthrough]];
    }
    default: {
        double du = 0;
        double dv = 0;
        Distortion(code, e, u, v, du, dv);
        u += du;
        v += dv;
        break;
    }
    }
    x = u * in.fx + in.cx;
    y = v * in.fy + in.cy;
}

const std::vector<unsigned>& CameraModelFocalLengthIdxs(std::uint32_t code)
{
    // Static, so the returned references stay valid after the call.
    static const std::vector<unsigned> one{0};
    static const std::vector<unsigned> two{0, 1};
    return RequireModel(code).oneFocal ? one : two;
}

const std::vector<unsigned>& CameraModelPrincipalPointIdxs(std::uint32_t code)
{
    static const std::vector<unsigned> one{1, 2};
    static const std::vector<unsigned> two{2, 3};
    return RequireModel(code).oneFocal ? one : two;
}

std::vector<double> CameraModelInitParams(std::uint32_t code, double f, std::uint32_t width, std::uint32_t height)
{
    const Model& model = RequireModel(code);
    const double w2 = static_cast<double>(width) * 0.5;
    const double h2 = static_cast<double>(height) * 0.5;
    std::vector<double> params(model.count, 0.0);
    if (code == kKaso || code == kKasoViva) {
        // These are the twelve values of code 24; code 25 appends three to reach its count of 15.
        params = {f, w2, h2, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0};
        if (code == kKasoViva)
            params.insert(params.end(), {f, 0.0, 0.0});
        return params;
    }
    std::size_t i = 0;
    params[i++] = f;
    if (!model.oneFocal)
        params[i++] = f;
    params[i++] = w2;
    params[i++] = h2;
    // i is 4 here, the place of omega behind two focal lengths and the image centre.
    if (code == kPinholeFOV)
        params[i] = 0.01;
    return params;
}

std::size_t CameraModelNumParams(std::uint32_t code) { return RequireModel(code).count; }

std::string CameraModelIdToName(std::uint32_t code)
{
    const Model* model = FindModel(code);
    return model ? model->name : std::string();
}

} // namespace KasoLibAuto
