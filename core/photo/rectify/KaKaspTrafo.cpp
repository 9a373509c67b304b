/*
 * Maps points between a photo and object space and measures the valid region on the rectified
 * plane. The forward path corrects the distortion, applies H and then T; the inverse path undoes
 * these steps in reverse order with inverses that are computed on first use and kept until H or T
 * changes. The line definition points into this object's own measured points, so construction and
 * assignment end or begin with Rebind, which restores that link.
 */
#include "core/photo/rectify/KaKaspTrafo.h"

#include "core/photo/image/KaBikoTransform.h"
#include "core/photo/image/KaPhoto.h"
#include "core/points/KaPointList.h"

namespace {

// The same vertices and corners in the given mode.
KaPolygon InMode(const KaPolygon& polygon, KAPolygonMode mode)
{
    // A polygon already in the mode is copied whole; otherwise a new one is filled from its point
    // list.
    if (polygon.GetMode() == mode)
        return polygon;
    KaPolygon moved(mode);
    moved.AddPoint(&polygon.GetPointList());
    return moved;
}

} // namespace

KaKaspTrafo::KaKaspTrafo()
{
    m_h.SetIdent();
    m_t.SetIdent();
    Rebind();
}

KaKaspTrafo::KaKaspTrafo(const KaKaspTrafo& other)
    : TKaFlagListnode<KaKaspTrafo>(other)
    , m_h(other.m_h)
    , m_t(other.m_t)
    , m_controlPoints(other.m_controlPoints)
    , m_measured(other.m_measured)
    , m_parallelDef(other.m_parallelDef)
    , m_region(other.m_region)
    , m_invH(other.m_invH)
    , m_invT(other.m_invT)
    , m_inversesValid(other.m_inversesValid)
    , m_autoConnect(other.m_autoConnect)
    , m_camera(other.m_camera)
{
    // The copied line definition still refers to the point list of other until this call.
    Rebind();
}

KaKaspTrafo::KaKaspTrafo(CZipWrapper* zip)
    : KaKaspTrafo()
{
    ReadV9(zip);
}

// This does not delegate to the default constructor, so H and T start as zero and not as the
// identity.
KaKaspTrafo::KaKaspTrafo(KaReaderObject* reader, bool older)
{
    Rebind();
    if (older) {
        // ReadV50 sets only the active flag, so the other two flags are given their values here,
        // after it.
        ReadV50(reader);
        SetRegionActive(true);
        SetDistortCameraFlag(false);
    } else {
        Read(reader);
    }
}

KaKaspTrafo& KaKaspTrafo::operator=(const KaKaspTrafo& other)
{
    if (this == &other)
        return *this;
    // Only the flag base is assigned, which is why id and name stay as they were; ReadV9 has to
    // set them separately.
    KaFlag::operator=(other);
    m_h = other.m_h;
    m_t = other.m_t;
    m_invH = other.m_invH;
    m_invT = other.m_invT;
    m_inversesValid = other.m_inversesValid;
    m_autoConnect = other.m_autoConnect;
    m_controlPoints = other.m_controlPoints;
    m_measured = other.m_measured;
    m_region = other.m_region;
    m_camera = other.m_camera;
    m_parallelDef = other.m_parallelDef;
    Rebind();
    return *this;
}

KaKaspTrafo::~KaKaspTrafo() = default;

bool KaKaspTrafo::SetBit(int mask, bool on)
{
    if (on)
        SetFlag(mask);
    else
        ClearFlag(mask);
    return on;
}

void KaKaspTrafo::Rebind()
{
    m_controlPoints = InMode(m_controlPoints, KAPolygon3DId);
    m_measured = InMode(m_measured, KAPolygon2DId);
    m_parallelDef.SetPointList(&m_measured.GetPointList());
}

void KaKaspTrafo::SetKaspMat(const KaMatrix& h)
{
    // The kept inverses belong to the old matrix; without this reset InvTransform would go on
    // using them.
    m_h = h;
    m_inversesValid = false;
}

void KaKaspTrafo::SetTransMat(const KaMatrix& t)
{
    m_t = t;
    m_inversesValid = false;
}

bool KaKaspTrafo::Transform(const KaPoint* in, KaPoint* out) const
{
    if (!in || !out)
        return false;
    // in and out may be the same point, which is how the list version transforms in place.
    if (out != in)
        *out = *in;
    // The correction works on image coordinates, so it has to come before H turns them into plane
    // coordinates.
    if (CompensateDistortion())
        m_camera.Adjust(out->x, out->y);
    m_h.PTrans2D(&out->x, &out->y);
    m_t.PTrans3D(&out->x, &out->y, &out->z);
    return true;
}

int KaKaspTrafo::Transform(KaPointList* list) const
{
    if (!list)
        return 0;
    int count = 0;
    for (KaPoint* point = list->First(); point; point = point->Next(), ++count)
        Transform(point, point);
    return count;
}

bool KaKaspTrafo::UpdateInverses()
{
    if (m_inversesValid)
        return true;
    // Both inversions work on copies, and the members change only when both succeed. A failure is
    // not remembered, so the next call tries again.
    int statusH = 0;
    int statusT = 0;
    KaMatrix invH = m_h;
    KaMatrix invT = m_t;
    invH.Invert(&statusH);
    invT.Invert(&statusT);
    if (statusH != 0 || statusT != 0)
        return false;
    m_invH = invH;
    m_invT = invT;
    m_inversesValid = true;
    return true;
}

bool KaKaspTrafo::InvTransform(KaPoint* point)
{
    if (!point || !UpdateInverses())
        return false;
    // T is undone before H, the reverse of Transform. If InvAdjust then fails, the point has
    // already been changed by both inverses.
    m_invT.PTrans3D(&point->x, &point->y, &point->z);
    m_invH.PTrans2D(&point->x, &point->y);
    return !CompensateDistortion() || m_camera.InvAdjust(point->x, point->y);
}

bool KaKaspTrafo::InvTransform(const KaPoint* in, KaPoint* out)
{
    if (!in || !out)
        return false;
    if (out != in)
        *out = *in;
    return InvTransform(out);
}

bool KaKaspTrafo::Overlap(const KaPoint* point) const { return m_region.Overlap(point); }

KaPolygon KaKaspTrafo::RegionOnPlane() const
{
    // T is left out, so area and perimeter are measured in plane coordinates and do not depend on
    // the placement in object space.
    KaPolygon plane = m_region;
    if (CompensateDistortion())
        m_camera.Adjust(&plane.GetPointList());
    Transform2D(&plane.GetPointList(), m_h);
    return plane;
}

double KaKaspTrafo::Area() const { return RegionOnPlane().Area(true); }

double KaKaspTrafo::Length() const { return RegionOnPlane().Length(true); }

double KaKaspTrafo::GetOriginalPixelArea(const KaPhoto* photo) const
{
    if (!photo || !photo->IsDigital() || !photo->IsActive())
        return 0;
    // The region goes from image coordinates to pixels through the photo alone; H plays no part.
    // The work is done on a copy.
    KaPolygon pixels = m_region;
    KaBikoTransform(photo, KaBikoToPixel, false).Transform(&pixels.GetPointList());
    return pixels.Area(true);
}

// The cast gives null both for a null object and for one that is not a rectification, so either
// yields false.
bool HasKaspRegion(const KaObject* object)
{
    const auto* kasp = dynamic_cast<const KaKaspTrafo*>(object);
    return kasp && kasp->HasRegion();
}

bool IsKaspActive(const KaObject* object)
{
    const auto* kasp = dynamic_cast<const KaKaspTrafo*>(object);
    return kasp && kasp->IsActive();
}
