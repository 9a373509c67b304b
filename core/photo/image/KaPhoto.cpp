/*
 * Keeps one photo's values consistent while they are copied, reset, oriented, rescaled or asked
 * for derived sizes. Constructors and assignment pass through Init, so reading and copying start
 * from known defaults. Changes of the orientation mark the field of view as invalid. Pixel size
 * and pixel height are caches in which 0 means not computed; const methods fill them on demand and
 * the rescaling methods zero the pixel size. Pixel and image coordinates are tied together by the
 * reseau transforms, so rescaling changes a region and its transform as a pair.
 */
#include "core/photo/image/KaPhoto.h"

#include "core/geometry/KaUnit.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr eKaPointRWMask kRegionOfInterestColumns[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWDx,
                                                       KaPointRWDy, KaPointRWEnd};

} // namespace

KaPhoto::KaPhoto(unsigned int id)
    : TKaFlagListnode<KaPhoto>(id)
{
    Init();
}

KaPhoto::KaPhoto(unsigned int id, const std::wstring& file)
    : TKaFlagListnode<KaPhoto>(id, file)
{
    Init();
    m_type = KaPhotoDigital;
}

KaPhoto::KaPhoto(KaReaderObject* reader)
{
    Init();
    Read(reader);
}

KaPhoto::KaPhoto(CZipWrapper* zip)
{
    Init();
    ReadV9(zip);
}

// The node base is built by default and not from the source; id and name arrive through the
// assignment.
KaPhoto::KaPhoto(const KaPhoto& other)
    : TKaFlagListnode<KaPhoto>()
    , KaPhotoFrame()
{
    Init();
    *this = other;
}

KaPhoto& KaPhoto::operator=(const KaPhoto& other)
{
    // Without this check a self-assignment would empty the photo's own lists and reset its values
    // before they could be copied.
    if (this == &other)
        return *this;
    // The lists are emptied here because Init leaves them as they are.
    DestroyMeasure();
    m_kaspList.Destroy();
    m_attributes.Destroy();
    DestroyImo();
    Init();
    SetId(other.GetId());
    SetName(other.GetName());
    m_comment = other.m_comment;
    m_rotation = other.m_rotation;
    m_state = other.m_state;
    m_layer = other.m_layer;
    m_scale = other.m_scale;
    m_oriented = other.m_oriented;
    m_pixelRegion = other.m_pixelRegion;
    m_bikoRegion = other.m_bikoRegion;
    m_pixelHeight = other.m_pixelHeight;
    m_rotAOR = other.m_rotAOR;
    m_posAOR = other.m_posAOR;
    m_reseauData = other.m_reseauData;
    m_preTrafo = other.m_preTrafo;
    m_mainTrafo = other.m_mainTrafo;
    m_polyInv = other.m_polyInv;
    m_camera = other.m_camera;
    // The call is handed this photo, which by now has its regions, orientation and reseau values,
    // so whatever it reads of them is the source's and not a default from Init.
    m_camera.CreateLibAutoCam(this, false);
    m_type = other.m_type;
    m_digitizerId = other.m_digitizerId;
    m_screenPos = other.m_screenPos;
    m_digPage = other.m_digPage;
    m_digRot = other.m_digRot;
    m_screenSize = other.m_screenSize;
    m_screenFlags = other.m_screenFlags;
    m_lastKaspId = other.m_lastKaspId;
    m_pixelSize = other.m_pixelSize;
    // This is a stored number and not the length of this photo's list, which is empty after the
    // assignment.
    m_imoCountCache = other.m_imoCountCache;
    m_exposureDistance = other.m_exposureDistance;
    m_fieldOfView = other.m_fieldOfView;
    m_distances = other.m_distances;
    m_setupId = other.m_setupId;
    m_imoStat = other.m_imoStat;
    return *this;
}

KaPhoto::~KaPhoto() = default;

void KaPhoto::Init()
{
    ClearFlag(~0);
    m_comment.clear();
    m_state = KaPhotoInactive;
    m_layer = 0;
    m_rotation = 0;
    m_oriented = false;
    m_scale = 0;
    m_pixelSize = 0;
    m_type = KaPhotoDigital;
    m_digitizerId = 20;
    m_pixelRegion = KaRegion();
    m_pixelHeight = 0;
    m_bikoRegion = KaRegion();
    m_camera = KaCamera();
    m_reseauData = KaReseauDataDesc();
    m_preTrafo = KaReseauTrafo();
    m_mainTrafo = KaReseauTrafo();
    m_polyInv = KaReseauTrafo();
    m_rotAOR.Clear();
    m_posAOR.Clear();
    m_lastKaspId = 0;
    m_digPage = 0;
    m_digRot = 0;
    m_screenPos = KaPosition();
    m_screenSize = 0;
    m_screenFlags = 0;
    // The points stay in their lists while both indexes go, so sorted lookups find nothing until
    // SetImoSorted and SetMeasureSorted have run again.
    m_imoIndex = KaSortHelper<KaPoint>();
    m_measureIndex = KaSortHelper<KaPoint>();
    m_imoCountCache = 0;
    m_aktBikoId = 0;
    m_exposureDistance = 0;
    m_fieldOfView = KaPhotoFieldOfView();
    m_distances = CooDistances();
    m_setupId.clear();
    SetRegionOfInterestColumns();
    // The prepared conversion holds a pointer to a photo, so it returns to the state without one;
    // after Init or an assignment SetBikoTransform must be called before it converts again.
    m_bikoTransform = KaBikoTransform();
    m_lastError = KaPhotoErrorNone;
    m_imoStat = ImoStat();
}

void KaPhoto::SetRegionOfInterestColumns()
{
    m_regionOfInterest.SetMask(KaPointList::Table(kRegionOfInterestColumns));
}

// The unsigned difference may wrap, and the cast brings the sign back: ids 3 and 5 give
// 4294967294, which becomes -2. The sign is right while the ids lie less than 2147483648 apart.
int KaPhoto::Compare(KaListnode* other) { return static_cast<int>(GetId() - other->GetId()); }

bool KaPhoto::ExistFile() const { return !GetName().empty() && KaExistFile(GetName()); }

void KaPhoto::SetPixelRegion(const KaRegion& region)
{
    m_pixelRegion = region;
    m_pixelHeight = 0;
}

bool KaPhoto::SetCamera(const KaCamera& camera, bool useOwnModel)
{
    m_camera = camera;
    // RM is filled before the model pair is built, so the build sees the final value. The default
    // comes from the image region, which therefore has to be set before the camera.
    SetCameraRadiusDefault();
    return m_camera.CreateLibAutoCam(this, useOwnModel);
}

bool KaPhoto::SetCamera(const KaCamera* camera, bool useOwnModel)
{
    if (camera)
        return SetCamera(*camera, useOwnModel);
    SetCameraRadiusDefault();
    return false;
}

bool KaPhoto::SetCamera(const KasoLibAuto::Camera* camera)
{
    const bool taken = m_camera.SetFromLibAuto(camera, this);
    // Here the default comes after the takeover, because the values taken in may themselves bring
    // an RM of 0.
    SetCameraRadiusDefault();
    return taken;
}

bool KaPhoto::CreateAutoLibCamera()
{
    const bool built = m_camera.CreateLibAutoCam(this, true);
    SetCameraRadiusDefault();
    return built;
}

void KaPhoto::SetKasoLibAutoDataFromInternalData()
{
    m_camera.CreateLibAutoCam(this, false);
    for (KaKaspTrafo* kasp = m_kaspList.First(); kasp; kasp = kasp->Next()) {
        if (kasp->GetDistortCameraParam().GetId() != 0)
            kasp->GetDistortCameraParam().CreateLibAutoCam(this, false);
    }
}

void KaPhoto::SetCameraRadiusDefault()
{
    // An image region without extent yields a default of 0, so RM stays 0 and a later call can
    // still fill it.
    if (m_camera.RM == 0.0)
        m_camera.RM = GetMaxBikoRadius();
}

double KaPhoto::GetMaxBikoRadius() const
{
    // Half the diagonal plus a tenth: a region of 36 by 24 has a diagonal of 43.27 and gives 23.8.
    return 0.5 * 1.1 * std::hypot(m_bikoRegion.Width(), m_bikoRegion.Height());
}

KaMatrix KaPhoto::GetReseauTrafoMat() const
{
    KaMatrix pre(3, 3);
    KaMatrix main(3, 3);
    m_preTrafo.BuildMatrix(&pre);
    m_mainTrafo.BuildMatrix(&main);
    // The right-hand factor acts first, so a pixel passes the pre transform and then the main one.
    return main * pre;
}

void KaPhoto::SetHasAOR(bool oriented)
{
    m_oriented = oriented;
    OrientationChanged();
}

void KaPhoto::SetRotAOR(const KaMatrix& rotation)
{
    if (rotation.GetZeilen() == 3 && rotation.GetSpalten() == 3)
        m_rotAOR = rotation;
    OrientationChanged();
}

void KaPhoto::SetRotAOR(double omega, double phi, double kappa)
{
    // The angles are handed over as phi, omega, kappa, while this method and GetRotAngles put
    // omega first; keep the swap when editing.
    m_rotAOR.MakeRotMatrix(phi, omega, kappa);
    OrientationChanged();
}

void KaPhoto::GetRotAOR(double* omega, double* phi, double* kappa) const
{
    m_rotAOR.GetRotAngles(omega, phi, kappa);
}

void KaPhoto::SetPosAOR(const KaVector& centre)
{
    if (centre.GetSize() == 3)
        m_posAOR = centre;
    OrientationChanged();
}

void KaPhoto::SetPosAOR(double x, double y, double z) { SetPosAOR(KaVector(x, y, z)); }

void KaPhoto::GetPosAOR(double* x, double* y, double* z) const
{
    if (x)
        *x = m_posAOR[1];
    if (y)
        *y = m_posAOR[2];
    if (z)
        *z = m_posAOR[3];
}

void KaPhoto::SetAOR(const KaPhoto& other)
{
    m_oriented = other.m_oriented;
    m_rotAOR = other.m_rotAOR;
    m_posAOR = other.m_posAOR;
    OrientationChanged();
}

void KaPhoto::GetAOR(KaMatrix* matrix) const
{
    if (!matrix)
        return;
    // Rows 1 to 3 and columns 1 to 4 are written below, so the caller must pass a matrix at least
    // that large. In a 4 x 4 matrix the last row keeps 0, 0, 0, 1 from this call.
    matrix->SetIdent();
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            matrix->SetElem(r, c, m_rotAOR.GetElem(r, c));
        matrix->SetElem(r, 4, m_posAOR[r]);
    }
}

void KaPhoto::GetAOR(KaPoint* point, bool inGon) const
{
    if (!point)
        return;
    GetPosAOR(&point->x, &point->y, &point->z);
    GetRotAOR(&point->dx, &point->dy, &point->dz);
    if (inGon) {
        point->dx *= kGonPerRadian;
        point->dy *= kGonPerRadian;
        point->dz *= kGonPerRadian;
    }
    point->SetId(GetId());
    point->SetPhotoNumber(GetId());
    point->SetCameraNumber(m_camera.GetId());
}

double KaPhoto::CalcAngle(const KaPhoto& other) const { return m_rotAOR.CalcAngle(other.m_rotAOR); }

bool KaPhoto::IsLookingInSameDirection(const KaPhoto& other) const
{
    return m_rotAOR.IsLookingInSameDirection(other.m_rotAOR);
}

double KaPhoto::Distance2(const KaPoint& point) const
{
    const double dx = m_posAOR[1] - point.x;
    const double dy = m_posAOR[2] - point.y;
    const double dz = m_posAOR[3] - point.z;
    return dx * dx + dy * dy + dz * dz;
}

double KaPhoto::Distance2(const KaPhoto& other) const
{
    return Distance2(KaPoint(0, other.m_posAOR[1], other.m_posAOR[2], other.m_posAOR[3]));
}

double KaPhoto::Distance(const KaPhoto& other) const { return std::sqrt(Distance2(other)); }

double KaPhoto::Distance(const KaPoint& point) const { return std::sqrt(Distance2(point)); }

bool KaPhoto::IsSamePointOfView(const KaPhoto& other, double maxDist) const
{
    if (GetId() == other.GetId())
        return true;
    // With two setup ids the distance is not looked at. Containment works one way only: "S12"
    // asked about "S1" says yes, "S1" asked about "S12" says no, so the result can depend on which
    // photo is asked.
    if (!m_setupId.empty() && !other.m_setupId.empty())
        return StringContains(m_setupId, other.m_setupId);
    return Distance(other) <= maxDist;
}

KaKaspTrafo* KaPhoto::AddKaspTrafo(KaKaspTrafo* kasp, bool newId)
{
    if (!kasp)
        return nullptr;
    if (newId) {
        // The search starts behind the last id given out, so with a last id of 4 it begins at 5
        // even if rectification 4 has since been removed. Without newId the last id is not raised.
        const unsigned int id = m_kaspList.GetFreeId(static_cast<unsigned int>(m_lastKaspId) + 1);
        kasp->SetId(id);
        m_lastKaspId = static_cast<std::int32_t>(id);
    }
    return m_kaspList.Add(kasp);
}

KaKaspTrafo* KaPhoto::AddKaspTrafo(const KaKaspTrafo& kasp, bool newId)
{
    return AddKaspTrafo(new KaKaspTrafo(kasp), newId);
}

KaKaspTrafo* KaPhoto::SubtractKaspTrafo(unsigned int id)
{
    KaKaspTrafo* kasp = m_kaspList.Find(id);
    return kasp ? m_kaspList.Subtract(kasp) : nullptr;
}

namespace {

bool Qualifies(const KaKaspTrafo& kasp, const KaPoint* point, bool activeOnly)
{
    return (!activeOnly || kasp.IsActive()) && (!kasp.HasRegion() || kasp.Overlap(point));
}

} // namespace

int KaPhoto::CountKaspTrafo(const KaPoint* point, bool activeOnly) const
{
    int count = 0;
    for (const KaKaspTrafo* kasp = m_kaspList.First(); kasp; kasp = kasp->NextConst())
        count += Qualifies(*kasp, point, activeOnly) ? 1 : 0;
    return count;
}

KaKaspTrafo* KaPhoto::GetKaspTrafo(const KaPoint* point, const KaKaspTrafo* after, bool activeOnly) const
{
    KaKaspTrafo* kasp = m_kaspList.First();
    // Passing each result back as the next start walks through the same rectifications that
    // CountKaspTrafo counts. A start that is not in the list runs the loop to its end and gives
    // null, not a new beginning.
    if (after) {
        while (kasp && kasp != after)
            kasp = kasp->Next();
        kasp = kasp ? kasp->Next() : nullptr;
    }
    for (; kasp; kasp = kasp->Next()) {
        if (Qualifies(*kasp, point, activeOnly))
            return kasp;
    }
    return nullptr;
}

void KaPhoto::AddAttribute(KaAttribute* attribute)
{
    if (attribute)
        m_attributes.Add(attribute, this);
}

KaAttribute* KaPhoto::SubtractAttribute(const std::wstring& name)
{
    KaAttribute* attribute = m_attributes.Find(name, false);
    return attribute ? m_attributes.Subtract(attribute) : nullptr;
}

KaAttribute* KaPhoto::SubtractAttribute(KaAttribute* attribute)
{
    // The membership test keeps an attribute of another list from being unlinked here.
    // DelAttribute relies on it: for such an attribute it deletes null, which does nothing.
    return attribute && m_attributes.Exist(attribute) ? m_attributes.Subtract(attribute) : nullptr;
}

void KaPhoto::DelAttribute(KaAttribute* attribute) { delete SubtractAttribute(attribute); }

void KaPhoto::DelAttribute(const std::wstring& name) { delete SubtractAttribute(name); }

double KaPhoto::GetPixelSize() const
{
    // The geometric mean serves pixels that are not square: sides of 0.004 and 0.009 give 0.006.
    if (m_pixelSize == 0.0)
        m_pixelSize = std::sqrt(GetPixelSizeX() * GetPixelSizeY());
    return m_pixelSize;
}

namespace {

// Image units per pixel between the image origin and the image point (dx, dy), converted to pixels.
double UnitsPerPixel(const KaPhoto& photo, double dx, double dy)
{
    const KaBikoTransform toPixel(&photo, KaBikoToPixel, false);
    KaPoint origin(0, 0, 0);
    KaPoint point(0, dx, dy);
    toPixel.Transform(&origin);
    toPixel.Transform(&point);
    // Taking the distance between two converted points cancels the shift of the transform and
    // leaves its scale.
    const double d = origin.Distance(point);
    // If the points land 1000 pixels apart, the result is 0.005. If they coincide, the divisor
    // becomes 1 and the result 5; if the conversion fails and leaves both as they were, their
    // distance is 5 and the result 1.
    return std::abs(5.0 / (d == 0.0 ? 1.0 : d));
}

} // namespace

double KaPhoto::GetPixelSizeX() const { return UnitsPerPixel(*this, 5, 0); }

double KaPhoto::GetPixelSizeY() const { return UnitsPerPixel(*this, 0, 5); }

double KaPhoto::GetPhotoPixelScale() const
{
    const KaRegion& pixels = GetPixelRegion();
    if (m_bikoRegion.Width() == 0.0 || m_bikoRegion.Height() == 0.0)
        return 0;
    return (pixels.Width() / m_bikoRegion.Width() + pixels.Height() / m_bikoRegion.Height()) / 2.0;
}

double KaPhoto::ExposureDistanceCCD() const
{
    const double side = std::max(m_bikoRegion.Width(), m_bikoRegion.Height());
    // The factor 1000 turns metres into the millimetres of the region: 0.009 m over a side of 36
    // gives 0.25.
    return side > 0.0 ? m_exposureDistance * 1000.0 / side : 0.0;
}

// Groups are quarter steps cut towards zero: 0.25 and 0.49 both give 1, 0.5 gives 2.
int KaPhoto::ExposureDistaceCCD_Group() const { return static_cast<int>(4.0 * ExposureDistanceCCD()); }

void KaPhoto::PixelRks_Lks(KaPoint* point) const
{
    if (!point)
        return;
    if (m_pixelHeight == 0)
        m_pixelHeight = static_cast<std::int32_t>(GetPixelRegion().Height());
    // Applying this twice restores y: with a height of 3000, 100 becomes 2900 and then 100 again.
    point->y = m_pixelHeight - point->y;
}

void KaPhoto::UpdateImoStat(double dx, double dy, double tol)
{
    const double d = std::hypot(dx, dy);
    // A deviation exactly on the limit counts as outside; a pixel size of 0.005 and a tol of 2 put
    // the limit at 0.01.
    if (d < GetPixelSize() * tol)
        ++m_imoStat.withinTolerance;
    else
        ++m_imoStat.outsideTolerance;
    m_imoStat.sum += d;
    m_imoStat.largest = std::max(m_imoStat.largest, d);
}

void KaPhoto::UpdateImoStatFromList(const KaPointList* list, double tol)
{
    ResetImoStat();
    if (!list)
        return;
    for (const KaPoint* point = list->First(); point; point = point->NextConst())
        UpdateImoStat(point->dx, point->dy, tol);
}

bool KaPhoto::RescaleTo(double s)
{
    if (s == 0.0)
        return false;
    m_scale *= s;
    m_pixelSize = 0;
    m_pixelRegion.GetLL().x *= s;
    m_pixelRegion.GetLL().y *= s;
    m_pixelRegion.GetUR().x *= s;
    m_pixelRegion.GetUR().y *= s;
    m_pixelHeight = 0;
    KaMatrix pre(3, 3);
    m_preTrafo.BuildMatrix(&pre);
    KaMatrix shrink(3, 3);
    shrink.SetIdent();
    shrink.SetElem(1, 1, 1.0 / s);
    shrink.SetElem(2, 2, 1.0 / s);
    // As the right-hand factor, the shrinking acts on the new pixels first: for s = 2, pixel 200
    // goes back to 100 and then takes the old pre transform, so it keeps its image coordinates.
    m_preTrafo.SetFromMatrix(pre * shrink, KaTrafo2DHelmert);
    return true;
}

bool KaPhoto::RescaleTo(double a, double b)
{
    // A polynomial main transform has no matrix that could be scaled. The test stands before the
    // first change, so a refusal leaves the photo as it was.
    if (m_mainTrafo.GetType() == KaTrafo2DPolynomial || a == 0.0 || b == 0.0)
        return false;
    // The points must go to pixels while the old main transform is still in place. The conversion
    // at the end brings them back through the new one, so with a = 2 an x of 10 becomes 20.
    // Measure and Temp points are not converted.
    ConvertList(&m_imoList, KaBikoToPixel);
    m_pixelSize = 0;
    m_bikoRegion.Left() *= a;
    m_bikoRegion.Right() *= a;
    m_bikoRegion.Bottom() *= b;
    m_bikoRegion.Top() *= b;
    KaMatrix main(3, 3);
    m_mainTrafo.BuildMatrix(&main);
    KaMatrix scale(3, 3);
    scale.SetIdent();
    scale.SetElem(1, 1, a);
    scale.SetElem(2, 2, b);
    // As the left-hand factor, the scaling acts on the finished image coordinates, after the main
    // transform.
    m_mainTrafo.SetFromMatrix(scale * main, m_mainTrafo.GetType());
    // Called for its side effect: it refills the cache zeroed above, which gives the right size
    // only once the new main transform is stored.
    GetPixelSize();
    ConvertList(&m_imoList, KaBikoPixelToBiko);
    return true;
}

void KaPhoto::CreateNeighbourPhotosMapFromCommonImo()
{
    m_neighbours.clear();
    // Count and id swap places, which orders the photos by shared points, fewest first. Photos
    // with equal counts all stay, because the target is a multimap.
    for (const auto& [photoId, count] : m_commonImo)
        m_neighbours.emplace(count, photoId);
}

std::wstring KaPhoto::GuiString(const KaPhoto* photo, bool markOriented)
{
    if (!photo)
        return L"??";
    const bool byName = photo->IsDigital() || photo->IsOrthoPhoto() || photo->IsVivaPanorama();
    const std::wstring& text = byName ? photo->GetName() : photo->GetComment();
    const std::wstring gui = StringPrintf(L"%u - %ls", photo->GetId(), text.c_str());
    return markOriented && photo->HasAOR() ? L":: " + gui : gui;
}

int KaPhoto::SuggestIdFromFilename(const wchar_t* path, bool validOnly)
{
    long long value = 0;
    if (path) {
        for (wchar_t c : KaGetFilename(path)) {
            // Capping after each digit keeps the next multiplication by 10 well inside 64 bits,
            // however long the name is. Digits of the extension join in: IMG_0123.jp2 gives 1232.
            if (c >= L'0' && c <= L'9')
                value = std::min<long long>(value * 10 + (c - L'0'), std::numeric_limits<int>::max());
        }
    }
    const int id = static_cast<int>(value);
    if (validOnly && (id <= 0 || id > 1073741823))
        return 1;
    return id;
}

KaPhoto* KaPhoto::cast(KaObject* object) { return dynamic_cast<KaPhoto*>(object); }

const KaPhoto* KaPhoto::cast(const KaObject* object) { return dynamic_cast<const KaPhoto*>(object); }
