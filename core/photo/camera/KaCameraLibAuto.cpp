/*
 * Converts a KaCamera to a KasoLibAuto camera model and back, and loads one from a calibration
 * entry. CreateLibAutoCam turns the parameters into a model's parameter vector, either the
 * camera's own model or the one its kind maps to, and both routes end in MakePair, which stores
 * the correction chain in m_pair. SetFromLibAuto runs the other way and changes this camera only
 * after its checks have passed. K3, the image size of one pixel, links the two sides: focal
 * lengths are divided by it going out, and multiplied by the same scale coming in.
 */
#include "core/photo/camera/KaCamera.h"

#include "core/photo/camera/KaCameraCalibEntry.h"
#include "core/photo/camera/KasoLibAutoCameraModels.h"
#include "core/photo/image/KaPhotoFrame.h"
#include "core/util/KaTextCodec.h"

#include <cmath>
#include <optional>

namespace {

using namespace KasoLibAuto;

struct KindCode {
    std::int32_t kind;
    std::uint32_t code;
};

// Searched in both directions with the first match winning, so a kind or a code may stand in one
// row only. A new model with distortion parameters also needs a case in the switch of
// CreateLibAutoCam and in that of SetFromLibAuto.
constexpr KindCode kKindCodes[] = {
    {KaCameraKaso, kKaso},
    {KaCameraTs15, kKasoViva},
    {KaCameraSimplePinhole, kSimplePinhole},
    {KaCameraPinhole, kPinhole},
    {KaCameraPinholeSimpleRadial, kPinholeSimpleRadial},
    {KaCameraFisheyeSimpleRadial, kFisheyeSimpleRadial},
    {KaCameraPinholeRadial, kPinholeRadial},
    {KaCameraFisheyeRadial, kFisheyeRadial},
    {KaCameraPinholeRadialTangential, kPinholeRadialTangential},
    {KaCameraFisheye, kFisheye},
    {KaCameraPinholeOpenCVRadialTangential, kPinholeOpenCVRadialTangential},
    {KaCameraPinholeFOV, kPinholeFOV},
    {KaCameraFisheyeThinPrism, kFisheyeThinPrism},
    {KaCameraPinholeBLKRadialTangential, kPinholeBLKRadialTangential},
};

std::optional<std::uint32_t> CodeOfKind(std::int32_t kind)
{
    for (const KindCode& entry : kKindCodes) {
        if (entry.kind == kind)
            return entry.code;
    }
    return std::nullopt;
}

// The code is taken as 64 bits so that a negative or oversized one simply matches no row; narrowed
// to 32 bits it could wrap round to a valid code.
std::optional<std::int32_t> KindOfCode(std::int64_t code)
{
    for (const KindCode& entry : kKindCodes) {
        if (entry.code == code)
            return entry.kind;
    }
    return std::nullopt;
}

// Width and height of a region truncated to whole pixels; nullopt unless both are at least 1.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PixelSize(const KaRegion& region)
{
    // The negated test also turns away NaN, for which every comparison is false. The upper bound
    // keeps the casts below defined. A region of 1920.7 by 1080.2 gives 1920 by 1080.
    if (!(region.Width() >= 1.0 && region.Height() >= 1.0) || region.Width() > 4294967295.0
        || region.Height() > 4294967295.0)
        return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(region.Width()), static_cast<std::uint32_t>(region.Height())};
}

// Callers divide by the image region's sides, so a zero, negative or NaN side has to be refused
// first.
bool HasExtent(const KaRegion& region) { return region.Width() > 0.0 && region.Height() > 0.0; }

} // namespace

// When no pair can be made, the camera keeps the pair it had.
bool KaCamera::MakePair(const Camera& camera, const KaPhotoFrame* photo)
{
    std::unique_ptr<KaCameraPair> pair = KaCameraPair::Make(camera, photo);
    if (!pair)
        return false;
    m_pair = std::move(pair);
    return true;
}

// A failed attempt at the own model is not final: control goes on to the model of the kind. The
// two own kinds end there with false, because their models need the photo's regions and matrix,
// which only CreateLibAutoCamFromKasoCamera reads.
bool KaCamera::CreateLibAutoCam(const KaPhotoFrame* photo, bool useOwnModel)
{
    if (useOwnModel && CreateLibAutoCamFromKasoCamera(photo))
        return true;
    const std::optional<std::uint32_t> code = CodeOfKind(kind);
    if (!code || *code == kKaso || *code == kKasoViva)
        return false;
    // K1 and K2 serve as width and height in pixels and must fit 32 bits; K3 must be positive
    // before it divides the focal lengths.
    if (!(K3 > 0.0 && K1 >= 1.0 && K2 >= 1.0 && K1 <= 4294967295.0 && K2 <= 4294967295.0))
        return false;
    // With C = 50 and K3 = 0.005 the focal length is 10000 pixels.
    const double f = C / K3;
    const double fy = CV / K3;
    // A model with a single focal length ignores CV, so fy may then be zero or negative.
    const bool oneFocal = CameraModelFocalLengthIdxs(*code).size() == 1;
    if (!(f > 0.0 && (oneFocal || fy > 0.0)))
        return false;

    Camera camera;
    camera.SetModel(*code, f, static_cast<std::uint32_t>(K1), static_cast<std::uint32_t>(K2));
    camera.cameraId = static_cast<std::int32_t>(GetId());
    // The order is fixed: focal length or lengths, principal point in pixels, then distortion.
    // Distortion therefore starts at index 3 with one focal length and at index 4 with two, which
    // are the positions SetFromLibAuto reads.
    std::vector<double> params;
    if (oneFocal)
        params = {f, K4, K5};
    else
        params = {f, fy, K4, K5};
    switch (*code) {
    case kPinholeSimpleRadial:
    case kFisheyeSimpleRadial:
        params.insert(params.end(), {A1});
        break;
    case kPinholeRadial:
    case kFisheyeRadial:
        params.insert(params.end(), {A1, A2});
        break;
    case kPinholeRadialTangential:
        params.insert(params.end(), {A1, A2, C1, C2});
        break;
    case kFisheye:
        params.insert(params.end(), {A1, A2, A3, A4});
        break;
    case kPinholeOpenCVRadialTangential:
        // C1 and C2 stand between A2 and A3 here, as in the other models that carry both groups;
        // SetFromLibAuto relies on the same order.
        params.insert(params.end(), {A1, A2, C1, C2, A3, A4, A5, A6});
        break;
    case kPinholeFOV:
        params.insert(params.end(), {Omega});
        break;
    case kFisheyeThinPrism:
        params.insert(params.end(), {A1, A2, C1, C2, A3, A4, SX1, SX2});
        break;
    case kPinholeBLKRadialTangential:
        params.insert(params.end(), {A1, A2, C1, C2, A3});
        break;
    // The two plain pinhole kinds end with the principal point.
    default:
        break;
    }
    camera.params = std::move(params);
    camera.builtFromCamera = true;
    camera.flags |= m_calibFlags;
    return MakePair(camera, photo);
}

// Size and scale come from the photo's regions here instead of K1 to K3, so a photo is required.
bool KaCamera::CreateLibAutoCamFromKasoCamera(const KaPhotoFrame* photo)
{
    if (!(IsOldKaso() || IsTs15()) || !photo)
        return false;
    const auto pixels = PixelSize(photo->FramePixelRegion());
    const KaRegion image = photo->FrameImageRegion();
    if (!pixels || !HasExtent(image))
        return false;
    const auto [width, height] = *pixels;
    // Mean of the horizontal and vertical pixels per image unit: 6000 pixels over 60 and 4000 over
    // 40 give 100.
    const double s = (width / image.Width() + height / image.Height()) / 2.0;
    const std::uint32_t code = IsOldKaso() ? kKaso : kKasoViva;
    const KaMatrix m = photo->FramePixelToImageMatrix();

    Camera camera;
    camera.SetModel(code, 1.0, width, height);
    camera.cameraId = static_cast<std::int32_t>(GetId());
    // An odd size is halved differently by the two models: a width of 4001 gives 2000.5 for kKaso
    // and 2000 for the other.
    const double halfWidth = code == kKaso ? width * 0.5 : static_cast<double>(width / 2);
    const double halfHeight = code == kKaso ? height * 0.5 : static_cast<double>(height / 2);
    // Index 0 is the focal length in pixels, 1 and 2 the centre, 3 and 4 the principal point left
    // in image units, 5 to 8 the matrix scales and shifts, 9 to 11 A1, A2 and R0. The second model
    // adds 12 to 14. SetFromLibAuto picks values by these indices.
    camera.params = {C * s,          halfWidth,      halfHeight,     XH, YH, m.GetElem(1, 1), m.GetElem(2, 2),
                     m.GetElem(1, 3), m.GetElem(2, 3), A1,            A2, R0};
    if (code == kKasoViva)
        camera.params.insert(camera.params.end(), {CV * s, XHV, YHV});
    camera.builtFromCamera = true;
    return MakePair(camera, photo);
}

bool KaCamera::SetFromLibAuto(const Camera* camera, const KaPhotoFrame* photo)
{
    if (!camera || !photo)
        return false;
    const std::optional<std::int32_t> newKind = KindOfCode(camera->modelCode);
    // The size test must come before the switch below, which reads parameters by fixed index.
    if (!newKind || camera->params.size() < CameraModelNumParams(static_cast<std::uint32_t>(camera->modelCode)))
        return false;
    const KaRegion pixels = photo->FramePixelRegion();
    const KaRegion image = photo->FrameImageRegion();
    if (!HasExtent(pixels) || !HasExtent(image) || !(camera->FocalLength() > 0.0))
        return false;
    const bool ownModel = *newKind == KaCameraKaso || *newKind == KaCameraTs15;
    // Built before anything is changed, so a failure leaves the camera as it was. For the two own
    // models it stays null, and the assignment at the end then drops an earlier pair.
    std::unique_ptr<KaCameraPair> pair;
    if (!ownModel) {
        pair = KaCameraPair::Make(*camera, photo);
        if (!pair)
            return false;
    }

    KaCamera values;
    values.SetId(static_cast<unsigned int>(camera->cameraId));
    values.SetName(GetName());
    // A camera with calibration flags is renamed after its model, using the local name, or the
    // model's own name if that is empty; otherwise it keeps its name.
    if (m_calibFlags != 0) {
        std::wstring name = GetLocalAutoLibName(camera->modelCode);
        values.SetName(name.empty() ? string2wstring(camera->ModelName()) : name);
    }
    // Image units per pixel, the inverse of the scale in CreateLibAutoCamFromKasoCamera: at 100
    // pixels per unit s is 0.01, and a focal length of 5000 pixels becomes C = 50.
    const double s = 1.0 / ((pixels.Width() / image.Width() + pixels.Height() / image.Height()) / 2.0);
    const std::vector<double>& p = camera->params;
    values.kind = *newKind;
    values.C = camera->FocalLength() * s;
    values.XH = camera->PrincipalPointX();
    values.YH = camera->PrincipalPointY();
    // XH and YH go in as pixels and are converted in place; K4 and K5 below keep the pixel values
    // that CreateLibAutoCam needs.
    photo->FramePixelToImage(&values.XH, &values.YH);
    values.K1 = camera->width;
    values.K2 = camera->height;
    values.K3 = s;
    values.K4 = camera->PrincipalPointX();
    values.K5 = camera->PrincipalPointY();
    const bool twoFocal = camera->FocalLengthIdxs().size() == 2;
    if (twoFocal)
        values.CV = camera->FocalLengthY() * s;
    switch (static_cast<std::uint32_t>(camera->modelCode)) {
    case kPinholeSimpleRadial:
    case kFisheyeSimpleRadial:
        values.A1 = p[3];
        break;
    case kPinholeRadial:
    case kFisheyeRadial:
        values.A1 = p[3];
        values.A2 = p[4];
        break;
    case kPinholeRadialTangential:
        values.A1 = p[4], values.A2 = p[5], values.C1 = p[6], values.C2 = p[7];
        break;
    case kFisheye:
        values.A1 = p[4], values.A2 = p[5], values.A3 = p[6], values.A4 = p[7];
        break;
    case kPinholeOpenCVRadialTangential:
        values.A1 = p[4], values.A2 = p[5], values.C1 = p[6], values.C2 = p[7];
        values.A3 = p[8], values.A4 = p[9], values.A5 = p[10], values.A6 = p[11];
        break;
    case kPinholeFOV:
        values.Omega = p[4];
        break;
    case kFisheyeThinPrism:
        values.A1 = p[4], values.A2 = p[5], values.C1 = p[6], values.C2 = p[7];
        values.A3 = p[8], values.A4 = p[9], values.SX1 = p[10], values.SX2 = p[11];
        break;
    case kKaso:
    case kKasoViva:
        // Replaces the converted XH and YH, since these models carry the principal point in image
        // units already.
        values.XH = p[3], values.YH = p[4], values.A1 = p[9], values.A2 = p[10], values.R0 = p[11];
        if (camera->modelCode == kKasoViva)
            values.CV = p[12] * s, values.XHV = p[13], values.YHV = p[14];
        break;
    case kPinholeBLKRadialTangential:
        values.A1 = p[4], values.A2 = p[5], values.C1 = p[6], values.C2 = p[7], values.A3 = p[8];
        break;
    default:
        break;
    }
    CopyValues(values);
    m_pair = std::move(pair);
    return true;
}

// Only fills in values; m_pair is not touched, and CreateLibAutoCam can then build one from them.
void KaCamera::SetFromCalibEntry(const KaCameraCalibEntry* entry)
{
    if (!entry)
        return;
    C = CV = entry->focalLength;
    // The library code decides the kind; the entry's own kind counts only when the code is not in
    // the table.
    kind = KindOfCode(entry->libModelCode).value_or(entry->kind);
    K1 = entry->width;
    K2 = entry->height;
    K3 = entry->pixelSize;
    // The principal point starts at the image centre: 6000 by 4000 pixels gives 3000, 2000.
    K4 = entry->width * 0.5;
    K5 = entry->height * 0.5;
    m_libModelCode = entry->libModelCode;
    // Both values are non-zero, so a later SetFromLibAuto renames the camera. CreateLibAutoCam
    // merges them into the model's flags.
    m_calibFlags = entry->options[1] ? 7 : 5;
}
