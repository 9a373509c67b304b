/*
 * Converts points between pixel, image and object coordinates along a path chosen by a mode. Set
 * must come first: it folds the photo's matrix steps into one matrix, keeps polynomials apart and
 * copies the camera when the mode needs it. The Transform overloads then run through the one with
 * three pointers, which changes the coordinates in place. The photo is held as a plain pointer and
 * read again during conversion, so it has to outlive this object and its copies.
 */
#include "core/photo/image/KaBikoTransform.h"

#include "core/geometry/_MVector.h"
#include "core/photo/camera/KaCamera.h"
#include "core/photo/image/KaPhoto.h"
#include "core/points/KaPointList.h"

#include <cmath>

namespace {

// A mode for which Transform or ObjectToImage uses m_camera must be listed, or the pointer is null
// there. KaBikoObjectToIdeal needs only the camera constant, which is read from the photo.
bool NeedsCamera(eConvertBikoMode mode)
{
    switch (mode) {
    case KaBikoPixelToAdjusted:
    case KaBikoAdjust:
    case KaBikoInvAdjust:
    case KaBikoAdjustedToPixel:
    case KaBikoObjectToBiko:
    case KaBikoObjectToPixel:
        return true;
    default:
        return false;
    }
}

KaMatrix MatrixOf(const KaTrafo2d& trafo)
{
    KaMatrix m(3, 3);
    trafo.BuildMatrix(&m);
    return m;
}

} // namespace

KaBikoTransform::KaBikoTransform() = default;

KaBikoTransform::KaBikoTransform(const KaBikoTransform& other) { *this = other; }

KaBikoTransform::KaBikoTransform(const KaPhoto* photo, eConvertBikoMode mode, bool flip) { Set(photo, mode, flip); }

KaBikoTransform& KaBikoTransform::operator=(const KaBikoTransform& other)
{
    if (this == &other)
        return *this;
    m_photo = other.m_photo;
    m_matrix = other.m_matrix;
    m_matrixValid = other.m_matrixValid;
    m_polynomial = other.m_polynomial;
    m_mainPolynomial = other.m_mainPolynomial;
    m_inversePolynomial = other.m_inversePolynomial;
    m_mode = other.m_mode;
    m_flip = other.m_flip;
    m_width = other.m_width;
    m_height = other.m_height;
    m_viewAxis = other.m_viewAxis;
    // The camera is owned, so a copy gets its own; the photo stays shared.
    m_camera = other.m_camera ? std::make_unique<KaCamera>(*other.m_camera) : nullptr;
    return *this;
}

KaBikoTransform::~KaBikoTransform() = default;

void KaBikoTransform::Set(const KaPhoto* photo, eConvertBikoMode mode, bool flip)
{
    m_photo = photo;
    m_mode = mode;
    m_flip = flip;
    // The state is reset before the photo is looked at, so a second Set keeps nothing of the
    // first, and a null photo leaves an object whose Transform returns false.
    m_polynomial = false;
    m_matrix.SetIdent();
    m_matrixValid = true;
    m_viewAxis.Clear();
    m_camera.reset();
    m_width = m_height = 0;
    if (!photo)
        return;
    const KaRegion& pixels = photo->GetPixelRegion();
    m_width = pixels.Width();
    m_height = pixels.Height();

    // A failed inversion marks the whole object as invalid, and Transform then returns false
    // without touching the point.
    const auto inverse = [this](KaMatrix m) {
        int status = 0;
        m.Invert(&status);
        if (status == 0)
            return m;
        m_matrixValid = false;
        m.SetIdent();
        return m;
    };
    const KaMatrix pre = MatrixOf(photo->GetReseauPreTrafo());
    // A polynomial cannot be multiplied into the matrix, so m_matrix holds only the
    // pre-transformation or its inverse, and Transform applies the polynomial separately.
    if (photo->GetReseauMainTrafo().GetType() == KaTrafo2DPolynomial) {
        m_polynomial = true;
        m_mainPolynomial = photo->GetReseauMainTrafo();
        m_inversePolynomial = photo->GetReseauPolyInv();
        switch (mode) {
        case KaBikoPreTrafo:
        case KaBikoPixelToBiko:
        case KaBikoPixelToAdjusted:
            m_matrix = pre;
            break;
        case KaBikoToPixel:
        case KaBikoInvPreTrafo:
        case KaBikoAdjustedToPixel:
        case KaBikoObjectToPixel:
            m_matrix = inverse(pre);
            break;
        default:
            break;
        }
    } else {
        const KaMatrix main = MatrixOf(photo->GetReseauMainTrafo());
        switch (mode) {
        case KaBikoPreTrafo:
            m_matrix = pre;
            break;
        case KaBikoPixelToBiko:
        case KaBikoPixelToAdjusted:
            // As in the polynomial path, pre acts first and main second.
            m_matrix = main * pre;
            break;
        case KaBikoMainTrafo:
            m_matrix = main;
            break;
        case KaBikoToPixel:
        case KaBikoAdjustedToPixel:
        case KaBikoObjectToPixel:
            m_matrix = inverse(main * pre);
            break;
        case KaBikoInvPreTrafo:
            m_matrix = inverse(pre);
            break;
        case KaBikoInvMainTrafo:
            m_matrix = inverse(main);
            break;
        default:
            break;
        }
    }
    if (photo->HasAOR())
        m_viewAxis = (photo->GetRotAOR() * KaVector(0, 0, 1)).Normalize();
    if (NeedsCamera(mode))
        m_camera = std::make_unique<KaCamera>(photo->GetCamera());
}

void KaBikoTransform::Flip(double* y) const
{
    // This is its own inverse: with height 3000, y = 100 becomes 2900 and then 100 again.
    if (m_flip)
        *y = m_height - *y;
}

bool KaBikoTransform::Transform(double* x, double* y, double* z) const
{
    if (!m_photo || !m_matrixValid)
        return false;
    const auto pt = [this, x, y] { return m_matrix.PTrans2D(x, y); };
    // Pixel to image runs flip, matrix, polynomial; toPixel undoes them in reverse order.
    const auto toBiko = [&] {
        Flip(y);
        const bool ok = pt();
        if (m_polynomial)
            m_mainPolynomial.Transform(x, y);
        return ok;
    };
    const auto toPixel = [&] {
        if (m_polynomial)
            m_inversePolynomial.Transform(x, y);
        const bool ok = pt();
        Flip(y);
        return ok;
    };
    switch (m_mode) {
    case KaBikoPreTrafo:
        return pt();
    case KaBikoPixelToBiko:
        return toBiko();
    case KaBikoMainTrafo:
        return m_polynomial ? m_mainPolynomial.Transform(x, y) : pt();
    case KaBikoPixelToAdjusted:
        return toBiko() && m_camera->Adjust(*x, *y);
    case KaBikoAdjust:
        return m_camera->Adjust(*x, *y);
    case KaBikoToPixel:
        return toPixel();
    case KaBikoInvPreTrafo: {
        const bool ok = pt();
        Flip(y);
        return ok;
    }
    case KaBikoInvMainTrafo:
        return m_polynomial ? m_inversePolynomial.Transform(x, y) : pt();
    case KaBikoInvAdjust:
        return m_camera->InvAdjust(*x, *y);
    case KaBikoAdjustedToPixel:
        // A failed InvAdjust ends the chain before toPixel.
        return m_camera->InvAdjust(*x, *y) && toPixel();
    case KaBikoObjectToIdeal:
    case KaBikoObjectToBiko:
    case KaBikoObjectToPixel:
        return ObjectToImage(x, y, z);
    }
    // A mode outside the table converts nothing.
    return true;
}

bool KaBikoTransform::ObjectToImage(double* x, double* y, double* z) const
{
    const KaMatrix& r = m_photo->GetRotAOR();
    const KaVector& centre = m_photo->GetPosAOR();
    const double d[3] = {*x - centre[1], *y - centre[2], *z - centre[3]};
    double u[3];
    // Multiplies by the transpose of the rotation, taking its elements down column i + 1, which
    // turns the object offset into camera axes.
    for (int i = 0; i < 3; ++i)
        u[i] = r.GetElem(1, i + 1) * d[0] + r.GetElem(2, i + 1) * d[1] + r.GetElem(3, i + 1) * d[2];
    // The small value avoids a division by 0 for a point in the plane of the projection centre.
    const double b = u[2] == 0.0 ? 1e-8 : u[2];
    // With C = 20 and a camera-axis offset of (1, 0, -10), x becomes -20 · 1 / -10 = 2, so
    // negative u[2] keeps the sign of the offset.
    const double c = m_photo->GetCamera().C;
    *x = -c * u[0] / b;
    *y = -c * u[1] / b;
    *z = 0;
    // The mode is tested first because m_camera is null for KaBikoObjectToIdeal.
    if (m_mode != KaBikoObjectToIdeal && !m_camera->InvAdjust(*x, *y))
        return false;
    bool ok = true;
    if (m_mode == KaBikoObjectToPixel) {
        if (m_polynomial)
            m_inversePolynomial.Transform(x, y);
        ok = m_matrix.PTrans2D(x, y);
    }
    if (m_flip) {
        *y = m_height - *y;
        // A border of one pixel is excluded: at width 4000, x must be at least 1 and below 3999.
        // The coordinates have already been overwritten when this fails.
        if (*y < 1 || *x < 1 || *x >= m_width - 1 || *y >= m_height - 1)
            return false;
    }
    return ok;
}

bool KaBikoTransform::Transform(KaPoint* point) const { return point && Transform(&point->x, &point->y, &point->z); }

bool KaBikoTransform::Transform(_MVector& point) const { return Transform(&point.x(), &point.y(), &point.z()); }

bool KaBikoTransform::Transform(KaVector& vector) const
{
    if (vector.GetSize() < 2)
        return false;
    // A vector of two elements is taken at z = 0 and the resulting z is dropped.
    double z = vector.GetSize() >= 3 ? vector[3] : 0.0;
    const bool ok = Transform(&vector[1], &vector[2], &z);
    if (vector.GetSize() >= 3)
        vector[3] = z;
    return ok;
}

void KaBikoTransform::Transform(KaPointList* list) const
{
    if (!list)
        return;
    // Results are not collected: a point that fails stays in the list with the coordinates its
    // conversion left.
    for (KaPoint* point = list->First(); point; point = point->Next())
        Transform(point);
}

bool KaBikoTransform::IsInPhotoView(double x, double y, double z) const
{
    if (!m_photo)
        return false;
    const KaVector& centre = m_photo->GetPosAOR();
    KaVector towardsCamera(centre[1] - x, centre[2] - y, centre[3] - z);
    towardsCamera.Normalize();
    // Two unit vectors at angle t add up to length 2·cos(t / 2), so the test holds up to t = 120
    // degrees: 90 gives 1.41, 180 gives 0.
    return (m_viewAxis + towardsCamera).Abs() >= 1.0;
}
