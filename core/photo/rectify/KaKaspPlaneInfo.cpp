/*
 * Builds, applies and stores the map from an orthophoto to object space for one rectified plane.
 * The constructor from a plane composes that map from the affine parts of two image matrices and
 * the placement of the plane's rectification, and Transform then applies it to points. Ranges
 * taken from a plane or through SetRange are copied into mode KAPolygon2D, with their extents
 * updated at once. The binary reader fills a separate object first, whereas the keyword reader
 * writes straight into the members.
 */
#include "core/photo/rectify/KaKaspPlaneInfo.h"

#include "core/container/CZipWrapper.h"
#include "core/photo/image/KaFixedSizeIO.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/rectify/KaKaspTrafo.h"
#include "core/photo/rectify/KaRectPlane.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaRecordKeywords.h"

namespace {

// A 4 x 4 identity carrying the 2D affine part of a 3 x 3 matrix: rows 1 and 2 into columns 1, 2 and 4.
KaMatrix AffinePart(const KaMatrix& m)
{
    // The shift moves from column 3 to column 4, so m(1,3) = 7 becomes a(1,4) = 7. Row and column
    // 3 stay those of the identity, so z passes through unchanged.
    KaMatrix a(4, 4);
    a.SetIdent();
    for (std::int32_t row = 1; row <= 2; ++row) {
        a.SetElem(row, 1, m.GetElem(row, 1));
        a.SetElem(row, 2, m.GetElem(row, 2));
        a.SetElem(row, 4, m.GetElem(row, 3));
    }
    return a;
}

bool HasAffinePart(const KaMatrix& m) { return m.GetZeilen() >= 2 && m.GetSpalten() >= 3; }

} // namespace

KaKaspPlaneInfo::KaKaspPlaneInfo() { m_transformation.SetIdent(); }

KaKaspPlaneInfo::KaKaspPlaneInfo(const KaKaspPlaneInfo& other) = default;

KaKaspPlaneInfo& KaKaspPlaneInfo::operator=(const KaKaspPlaneInfo& other) = default;

KaKaspPlaneInfo::KaKaspPlaneInfo(CZipWrapper* zip) { ReadV9(zip); }

KaKaspPlaneInfo::KaKaspPlaneInfo(KaReaderObject* reader) { Read(reader); }

KaKaspPlaneInfo::KaKaspPlaneInfo(const KaMatrix& m, const KaRectPlane* plane)
{
    // Each early return below leaves this identity in place, while photo, rectification and range
    // keep what was set up to that point.
    m_transformation.SetIdent();
    if (!plane)
        return;
    if (const KaPhoto* photo = plane->GetPhoto())
        m_photo = KaObject(photo->GetId(), photo->GetName());
    const KaKaspTrafo* kasp = plane->GetKaspTrafo();
    if (kasp)
        m_kasp = KaObject(kasp->GetId(), kasp->GetName());
    m_range = KaPolygon(&plane->GetPointList(), KAPolygon2D);
    m_range.UpdateMinMax();

    if (!HasAffinePart(m))
        return;
    KaMatrix inverse = AffinePart(plane->GetSecondMatrix());
    int status = 0;
    inverse.Invert(&status);
    if (status != 0)
        return;
    KaMatrix placement(4, 4);
    placement.SetIdent();
    if (kasp)
        placement = kasp->GetTransMat();
    // The factors act from right to left. With shifts in x of 5 in m and 2 in the second matrix,
    // and no rectification, x = 1 goes to 6 and then to 4.
    m_transformation = placement * inverse * AffinePart(m);
}

KaKaspPlaneInfo::~KaKaspPlaneInfo() = default;

void KaKaspPlaneInfo::SetTransformation(const KaMatrix& transformation)
{
    if (transformation.GetZeilen() == 4 && transformation.GetSpalten() == 4)
        m_transformation = transformation;
}

void KaKaspPlaneInfo::SetRange(const KaPolygon& range)
{
    m_range = KaPolygon(&range.GetPointList(), KAPolygon2D);
    m_range.UpdateMinMax();
}

bool KaKaspPlaneInfo::Transform(KaPoint* point) const
{
    if (!point)
        return false;
    m_transformation.PTrans3D(point);
    return true;
}

int KaKaspPlaneInfo::Read(KaReaderObject* reader)
{
    // The handlers only run within DoProcess. PHOTOID and KASPID fill the two referenced objects;
    // the plane info's own id and name are not part of this record.
    KaRecordKeywords keywords(reader);
    keywords.Value("PHOTOID", [this](KaReaderObject* o) { m_photo.Read(o); });
    keywords.Value("KASPID", [this](KaReaderObject* o) { m_kasp.Read(o); });
    keywords.Value("TRANSFORMATION", [this](KaReaderObject* o) { KaReadFixedSize(o, m_transformation, 4, 4); });
    keywords.Block("KASPRANGE", [this](KaReaderObject* o) { m_range.Read(o); });
    keywords.DoProcess();
    return 1;
}

bool KaKaspPlaneInfo::WriteV9(CZipWrapper* zip) const
{
    // The chain stops at the first failing part, and its order must match that of ReadV9.
    return zip && KaObject::WriteV9(zip) && m_photo.WriteV9(zip) && m_kasp.WriteV9(zip)
           && m_transformation.WriteV9(zip) && m_range.WriteV9(zip);
}

bool KaKaspPlaneInfo::ReadV9(CZipWrapper* zip)
{
    // Everything is read into a local object, so a failure at any part leaves this one untouched.
    KaKaspPlaneInfo read;
    if (!zip || !read.KaObject::ReadV9(zip) || !read.m_photo.ReadV9(zip) || !read.m_kasp.ReadV9(zip)
        || !KaReadFixedSizeV9(zip, read.m_transformation, 4, 4) || !read.m_range.ReadV9(zip))
        return false;
    *this = read;
    return true;
}
