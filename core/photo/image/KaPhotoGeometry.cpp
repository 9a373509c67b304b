/*
 * Moves points between pixel, image and object coordinates and sends rays from the projection
 * centre through image points. RayDirection turns an image position into an object-space
 * direction, and the ray is then cut with a plane or followed for a given distance. The view tests
 * build on the same steps, with the pyramid kept in m_fieldOfView until its valid flag is cleared.
 * The CalcSip overloads leave their outcome in m_lastError, whereas CalcSipNoErrorCheck only
 * returns it.
 */
#include "core/photo/image/KaPhoto.h"

#include "core/geometry/KaCalcPlane.h"
#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaPlane.h"
#include "core/pointcloud/KaScanPoint3d.h"

#include <cmath>

bool KaPhoto::ConvertBiko(KaPoint* point, eConvertBikoMode mode)
{
    if (!point)
        return false;
    // Pixels pass m_preTrafo, then m_mainTrafo, then the camera's Adjust; a point that already has
    // the earlier stages behind it needs one of the single-stage modes.
    switch (mode) {
    case KaBikoPreTrafo:
        m_preTrafo.Transform(point);
        return true;
    case KaBikoPixelToBiko:
        m_preTrafo.Transform(point);
        m_mainTrafo.Transform(point);
        return true;
    case KaBikoMainTrafo:
        m_mainTrafo.Transform(point);
        return true;
    case KaBikoPixelToAdjusted:
        m_preTrafo.Transform(point);
        m_mainTrafo.Transform(point);
        return m_camera.Adjust(point);
    case KaBikoAdjust:
        return m_camera.Adjust(point);
    case KaBikoInvAdjust:
        return m_camera.InvAdjust(point);
    case KaBikoToPixel:
    case KaBikoInvPreTrafo:
    case KaBikoInvMainTrafo:
    case KaBikoAdjustedToPixel:
    case KaBikoObjectToIdeal:
    case KaBikoObjectToBiko:
    case KaBikoObjectToPixel:
        return KaBikoTransform(this, mode, false).Transform(point);
    }
    return true;
}

bool KaPhoto::ConvertList(KaPointList* list, eConvertBikoMode mode)
{
    if (!list)
        return false;
    const KaBikoTransform transform(this, mode, false);
    bool all = true;
    // Transform stands to the left of && so that points after a failed one are still converted.
    for (KaPoint* point = list->First(); point; point = point->Next())
        all = transform.Transform(point) && all;
    return all;
}

void KaPhoto::FramePixelToImage(double* x, double* y) const
{
    double z = 0;
    KaBikoTransform(this, KaBikoPixelToBiko, true).Transform(x, y, &z);
}

void KaPhoto::CalcBikoRegionFromDigiRegion()
{
    const KaRegion& pixels = GetPixelRegion();
    KaPoint ll = pixels.GetLL();
    KaPoint ur = pixels.GetUR();
    ConvertBiko(&ll, KaBikoPixelToBiko);
    ConvertBiko(&ur, KaBikoPixelToBiko);
    m_bikoRegion.Set(ll.x, ll.y, ur.x, ur.y);
}

KaVector KaPhoto::RayDirection(double x, double y) const
{
    // The camera looks along its negative z axis, and abs makes the sign of C irrelevant. The
    // result is not of unit length: x = 3, y = 4, C = 12 gives length 13.
    return m_rotAOR * KaVector(x, y, -std::abs(m_camera.C));
}

namespace {

// KaVector counts its components from 1.
KaPoint3d VectorAsPoint3d(const KaVector& v) { return KaPoint3d(v[1], v[2], v[3]); }

KaVector3d AsVector3d(const KaVector& v) { return KaVector3d(v[1], v[2], v[3]); }

} // namespace

void KaPhoto::SetRayStart(KaLine3d& line) const { line.setStart(VectorAsPoint3d(m_posAOR)); }

bool KaPhoto::CalcRay(KaLine3d& line, const KaPoint* image) const
{
    if (!image)
        return false;
    line = KaLine3d(VectorAsPoint3d(m_posAOR), AsVector3d(RayDirection(image->x, image->y)));
    return true;
}

bool KaPhoto::CalcRayDirection(KaLine3d& line, double x, double y) const
{
    double z = 0;
    // Works on the by-value x and y, and a failure leaves the line untouched. Only the direction
    // is set here, so SetRayStart has to supply the start point.
    if (!m_bikoTransform.Transform(&x, &y, &z))
        return false;
    line.setDirection(AsVector3d(RayDirection(x, y)));
    return true;
}

bool KaPhoto::CalcRayEndPoint(double* X, double* Y, double* Z, const KaPoint* image, const double& dist) const
{
    if (!image || !X || !Y || !Z)
        return false;
    KaVector direction = RayDirection(image->x, image->y);
    // Unit length makes dist a true distance from the projection centre.
    direction.Normalize();
    const KaVector end = m_posAOR + direction * dist;
    *X = end[1];
    *Y = end[2];
    *Z = end[3];
    return true;
}

bool KaPhoto::CalcRayEndPoint(KaPoint* out, const KaPoint* image, const double& dist) const
{
    return out && CalcRayEndPoint(&out->x, &out->y, &out->z, image, dist);
}

bool KaPhoto::CalcRayEndPoint(KaScanPoint3d* out, const KaPoint* image, const double& dist) const
{
    return out && CalcRayEndPoint(&out->x, &out->y, &out->z, image, dist);
}

bool KaPhoto::CalcSipNoErrorCheck(KaPoint* out, const KaPlane& plane, const KaPoint* image) const
{
    if (!out || !image)
        return false;
    const KaVector direction = RayDirection(image->x, image->y);
    const KaVector normal(plane.A(), plane.B(), plane.C());
    const double along = normal * direction;
    // The limit scales with both lengths, so neither the size of the plane's coefficients nor that
    // of C affects it; a zero normal also ends here, before the division.
    if (std::abs(along) <= 1e-12 * normal.Abs() * direction.Abs())
        return false;
    // With the centre at height 100, the plane z = 0 and direction (0, 0, -50), along is -50 and t
    // is -100 / -50 = 2. A negative t is accepted too, giving a point behind the camera.
    const double t = (normal * (plane.CalcPlaneVectorForSip() - m_posAOR)) / along;
    const KaVector hit = m_posAOR + direction * t;
    out->x = hit[1];
    out->y = hit[2];
    out->z = hit[3];
    return true;
}

bool KaPhoto::CalcSip(KaPoint* out, const KaPlane& plane, const KaPoint* image)
{
    // The first failing check decides m_lastError, so a missing orientation hides any later
    // problem.
    if (!m_oriented)
        m_lastError = KaPhotoErrorNoAOR;
    else if (!plane.IsValid())
        m_lastError = KaPhotoErrorPlaneNoNormal;
    else if (!image || !out)
        m_lastError = KaPhotoErrorNoImagePoint;
    else if (!CalcSipNoErrorCheck(out, plane, image))
        m_lastError = KaPhotoErrorRayParallelPlane;
    else
        m_lastError = KaPhotoErrorNone;
    return m_lastError == KaPhotoErrorNone;
}

bool KaPhoto::CalcSip(KaPoint* out, const KaPlane& plane, unsigned int id, bool fromMeasure)
{
    // Done before the lookup, so out carries the id and no old coordinates even when the point is
    // not found.
    if (out)
        *out = KaPoint(id);
    const KaPoint* found = fromMeasure ? m_measureList.Find(id) : m_imoList.Find(id);
    if (!found) {
        m_lastError = KaPhotoErrorNoImagePoint;
        return false;
    }
    if (fromMeasure)
        return CalcSip(out, plane, found);
    // Points from m_imoList still need the camera's Adjust, while measured ones are used as
    // stored; the copy keeps the list entry unchanged.
    KaPoint corrected = *found;
    ConvertBiko(&corrected, KaBikoAdjust);
    return CalcSip(out, plane, &corrected);
}

bool KaPhoto::IsInPhotoView(const KaPoint& point, bool checkDirection)
{
    if (!IsActive() || !m_oriented)
        return false;
    KaPoint image = point;
    if (!ConvertBiko(&image, KaBikoObjectToBiko))
        return false;
    // A map that mirrors y can swap the lower and upper edges, so a sorted copy is tested and
    // m_bikoRegion stays as it is.
    KaRegion region = m_bikoRegion;
    region.Sort();
    if (!region.Overlap(image))
        return false;
    if (!checkDirection)
        return true;
    // A point behind the camera can also project into the region. This axis points backwards, away
    // from the view, so for a point straight ahead the two unit vectors agree and their sum has
    // length 2; straight behind it is 0. The limit 1.0 corresponds to an angle of 120 degrees
    // between them.
    KaVector axis = m_rotAOR * KaVector(0, 0, 1);
    axis.Normalize();
    KaVector towardsCamera = m_posAOR - KaVector(point.x, point.y, point.z);
    towardsCamera.Normalize();
    return (axis + towardsCamera).Abs() >= 1.0;
}

bool KaPhoto::CalcFieldOfViewPlanes()
{
    // Changed distances or a changed image region take effect only once valid has been cleared.
    if (m_fieldOfView.valid)
        return true;
    if (!m_oriented)
        return false;
    KaPhotoFieldOfView& view = m_fieldOfView;
    view.apex = KaPoint(5, m_posAOR[1], m_posAOR[2], m_posAOR[3]);
    const KaRegion& image = m_bikoRegion;
    const double cornerXY[4][2] = {{image.Left(), image.Bottom()},
                                   {image.Right(), image.Bottom()},
                                   {image.Right(), image.Top()},
                                   {image.Left(), image.Top()}};
    for (unsigned int i = 0; i < 4; ++i) {
        // For positive C this lies behind the projection centre, opposite to RayDirection. With no
        // rotation, the centre at the origin and C = 50, the image corner (10, 5) lands at (-10,
        // -5, 50) while its ray runs along (10, 5, -50). Both are on one line, so the side planes
        // hold for the rays as well.
        const KaVector corner = m_posAOR - m_rotAOR * KaVector(cornerXY[i][0], cornerXY[i][1], -m_camera.C);
        view.corners[i] = KaPoint(i + 1, corner[1], corner[2], corner[3]);
    }

    const auto fit = [](std::initializer_list<const KaPoint*> points) {
        KaPointList list;
        for (const KaPoint* p : points)
            list.Add(*p);
        KaCalcPlane calc;
        calc.CalcPlaneFromFilteredPoints(&list, true, false);
        return calc.GetPlane();
    };
    for (std::size_t i = 0; i < 4; ++i)
        view.planes[i] = fit({&view.apex, &view.corners[i], &view.corners[(i + 1) % 4]});
    view.planes[4] = fit({&view.corners[0], &view.corners[1], &view.corners[2], &view.corners[3]});
    view.valid = true;

    // Cleared first because the corners stay zero without distances, or where a ray runs parallel
    // to the far plane.
    for (KaPoint& far : view.farCorners)
        far = KaPoint();
    if (m_distances.count > 0) {
        const KaPoint centreRay(0, 0, 0);
        KaPoint end;
        CalcRayEndPoint(&end, &centreRay, 1.5 * m_distances.max);
        KaPlane farPlane = view.planes[4];
        // Shifts the corner plane parallel to itself until it passes through end. Continuing the
        // example, z - 50 = 0 and a largest distance of 20 put end at z = -30; the distance is
        // -80, so D becomes 30 and the plane z + 30 = 0.
        farPlane.D() -= farPlane.FastDist(end);
        for (std::size_t i = 0; i < 4; ++i) {
            KaPoint corner(0, cornerXY[i][0], cornerXY[i][1]);
            ConvertBiko(&corner, KaBikoMainTrafo);
            CalcSipNoErrorCheck(&view.farCorners[i], farPlane, &corner);
        }
    }
    return true;
}

bool KaPhoto::IsViewIntersect(const KaPhoto& other, bool whenNotValid) const
{
    // Computes nothing itself: CalcFieldOfViewPlanes must have succeeded on both photos, otherwise
    // the answer is whenNotValid.
    return m_fieldOfView.Intersect(other.m_fieldOfView, whenNotValid);
}
