/*
 * Maps the pixels of a rectified image into object space and reads and writes the image's data. A
 * displayed pixel first has mirror and digital rotation undone, then goes through the plane infos;
 * the image corners skip the first step and use the first plane alone. Rotation, mirror and pixel
 * size all depend on the base photo's pixel region, so that region has to be set before they give
 * useful results. The binary record is read into a temporary photo and taken over only when
 * complete, whereas the keyword record fills this photo directly.
 */
#include "core/photo/rectify/KaOrthoPhoto.h"

#include "core/container/CZipWrapper.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaRecordKeywords.h"

#include <cmath>
#include <utility>

KaOrthoPhoto::KaOrthoPhoto(unsigned int id) : KaPhoto(id) {}

// ReadV9 changes members only after a complete read, so a damaged record leaves the defaults here.
KaOrthoPhoto::KaOrthoPhoto(CZipWrapper* zip) { ReadV9(zip); }

KaOrthoPhoto::KaOrthoPhoto(KaReaderObject* reader) { Read(reader); }

KaOrthoPhoto::KaOrthoPhoto(const KaOrthoPhoto& other)
    : KaPhoto(other)
    , m_mirror(other.m_mirror)
{
}

KaOrthoPhoto& KaOrthoPhoto::operator=(const KaOrthoPhoto& other)
{
    if (this == &other)
        return *this;
    KaPhoto::operator=(other);
    m_planes = other.m_planes;
    m_rectifiedPixels = other.m_rectifiedPixels;
    m_time = other.m_time;
    m_objectRegion = other.m_objectRegion;
    m_maxAngle = other.m_maxAngle;
    m_mirror = other.m_mirror;
    return *this;
}

KaOrthoPhoto::~KaOrthoPhoto() = default;

double KaOrthoPhoto::GetPixelSize() const
{
    double pixels = GetPixelRegion().Width();
    if (pixels == 0.0)
        pixels = 1.0;
    // An object region 50 units wide shown on 1000 pixels gives 0.05; the absolute value keeps the
    // sign of a reversed region out of the result.
    return std::abs(m_objectRegion.Width() / pixels);
}

void KaOrthoPhoto::GetOrthoRegion(KaRegion* region) const
{
    if (region)
        *region = m_objectRegion;
}

void KaOrthoPhoto::AdjustPixelRotation(KaPoint* point) const
{
    if (!point)
        return;
    const double w = GetPixelRegion().Width();
    const double h = GetPixelRegion().Height();
    switch (GetDigPictRot()) {
    case 1:
        // With h = 100 the pixel (10, 20) gets y = 81 and, after the exchange, becomes (81, 10).
        point->y = h - point->y + 1;
        std::swap(point->x, point->y);
        break;
    case 2:
        point->x = w - point->x + 1;
        point->y = h - point->y + 1;
        break;
    case 3:
        point->x = w - point->x + 1;
        std::swap(point->x, point->y);
        break;
    default:
        break;
    }
    if (m_mirror & kMirrorX)
        point->x = w - point->x;
    if (m_mirror & kMirrorY)
        point->y = h - point->y;
}

void KaOrthoPhoto::AdjustPixelRotation(KaPointList* list) const
{
    if (!list)
        return;
    for (KaPoint* point = list->First(); point; point = point->Next())
        AdjustPixelRotation(point);
}

void KaOrthoPhoto::InvAdjustPixelRotation(KaPoint* point) const
{
    if (!point)
        return;
    const double w = GetPixelRegion().Width();
    const double h = GetPixelRegion().Height();
    // The mirror is undone first because AdjustPixelRotation applies it last; w - x is its own
    // inverse, so the same formula serves both ways.
    if (m_mirror & kMirrorX)
        point->x = w - point->x;
    if (m_mirror & kMirrorY)
        point->y = h - point->y;
    // Both old values are kept because the cases write x before they compute y, and the quarter
    // turns need the old x for the new y.
    const double x = point->x;
    const double y = point->y;
    switch (GetDigPictRot()) {
    case 1:
        point->x = y;
        point->y = h - x;
        break;
    case 2:
        point->x = w - x;
        point->y = h - y;
        break;
    case 3:
        point->x = w - y;
        point->y = x;
        break;
    default:
        break;
    }
}

bool KaOrthoPhoto::GetImageCorners(KaPoint* p1, KaPoint* p2, KaPoint* p3, KaPoint* p4) const
{
    const KaKaspPlaneInfo* plane = m_planes.First();
    if (!plane || !p1 || !p2 || !p3 || !p4)
        return false;
    *p1 = GetPixelRegion().GetLL();
    *p3 = GetPixelRegion().GetUR();
    *p2 = *p1;
    // Two corners start as copies of the minimum corner and take one coordinate of the maximum.
    // With (0, 0) and (100, 80), p2 is (100, 0) and p4 is (0, 80).
    p2->x = p3->x;
    *p4 = *p1;
    p4->y = p3->y;
    for (KaPoint* corner : {p1, p2, p3, p4})
        plane->Transform(corner);
    return true;
}

bool KaOrthoPhoto::Transform(KaPoint* point) const
{
    if (!point)
        return false;
    // The point is changed in place, so when no plane takes it the caller's point already has
    // mirror and rotation undone.
    InvAdjustPixelRotation(point);
    if (m_planes.Count() == 1)
        return m_planes.First()->Transform(point);
    return m_planes.Transform(point);
}

int KaOrthoPhoto::Read(KaReaderObject* reader)
{
    // The locals start with the present values, so a record that lacks one of these keywords
    // leaves that property as it was.
    std::wstring comment = GetComment();
    double scale = GetScale();
    std::int32_t rotation = GetDigPictRot();
    KaRecordKeywords keywords(reader);
    // The qualified call reads the base object's part; a plain Read would dispatch back to this
    // method.
    keywords.Value("ID", [this](KaReaderObject* o) { KaObject::Read(o); });
    keywords.Value("COMMENT", &comment);
    keywords.Value("RECTPIXEL", &m_rectifiedPixels);
    keywords.Value("TIME", &m_time);
    keywords.Value("SCALE", &scale);
    keywords.Value("PLANEANGLE", &m_maxAngle);
    keywords.Value("DIGITALROT", &rotation);
    keywords.Value("MIRROR", &m_mirror);
    keywords.Value("PIXELSIZE", [this](KaReaderObject* o) {
        KaRegion region;
        region.Read(o);
        SetPixelRegion(region);
    });
    keywords.Value("OBJECTSIZE", [this](KaReaderObject* o) {
        KaRegion region;
        region.Read(o);
        m_objectRegion = region;
    });
    keywords.Block("PLANEINFO", [this](KaReaderObject* o) { m_planes.AddPlane(o); });
    // The bindings above are filled during this call, so the setters for comment, scale and
    // rotation have to follow it.
    keywords.DoProcess();
    SetComment(comment);
    SetScale(scale);
    SetDigPictRot(rotation);
    return 1;
}

bool KaOrthoPhoto::WriteV9(CZipWrapper* zip) const
{
    // The order of this chain is the record layout and has to match ReadV9; the first failed write
    // ends it.
    return WriteRecordHeader(zip) && zip->WriteValue(m_rectifiedPixels) && zip->WriteValue(m_time)
           && zip->WriteValue(GetScale()) && zip->WriteValue(m_maxAngle) && zip->WriteValue(GetDigPictRot())
           && zip->WriteValue(m_mirror) && GetPixelRegion().WriteV9(zip) && m_objectRegion.WriteV9(zip)
           && m_planes.WriteV9(zip);
}

bool KaOrthoPhoto::ReadV9(CZipWrapper* zip)
{
    KaOrthoPhoto read;
    // Scale, rotation and pixel region belong to the base photo and are reached through setters,
    // hence the separate locals.
    double scale = 0;
    std::int32_t rotation = 0;
    KaRegion pixels;
    if (!read.ReadRecordHeader(zip) || !zip->ReadValue(read.m_rectifiedPixels) || !zip->ReadValue(read.m_time)
        || !zip->ReadValue(scale) || !zip->ReadValue(read.m_maxAngle) || !zip->ReadValue(rotation)
        || !zip->ReadValue(read.m_mirror) || !pixels.ReadV9(zip) || !read.m_objectRegion.ReadV9(zip)
        || !read.m_planes.ReadV9(zip))
        return false;
    TakeRecordHeader(read);
    SetScale(scale);
    SetDigPictRot(rotation);
    SetPixelRegion(pixels);
    m_rectifiedPixels = read.m_rectifiedPixels;
    m_time = read.m_time;
    m_maxAngle = read.m_maxAngle;
    m_mirror = read.m_mirror;
    m_objectRegion = read.m_objectRegion;
    // Emptied before the move, so that the list ends up with the record's planes only.
    m_planes.Destroy();
    read.m_planes.MoveTo(&m_planes);
    return true;
}
