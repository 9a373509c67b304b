/*
 * Looks up plane infos by walking the list from the front, so where ranges overlap the earlier
 * entry decides. Transform relies on the same lookup, and the binary record is left to the shared
 * list helpers.
 */
#include "core/photo/rectify/KaKaspPlaneInfoList.h"

#include "core/container/KaListRecord.h"

#include <memory>

KaKaspPlaneInfo* KaKaspPlaneInfoList::AddPlane(KaReaderObject* reader)
{
    // The constructor may throw while parsing. Only a fully read plane reaches Add, and release
    // hands its ownership to the list.
    auto plane = std::make_unique<KaKaspPlaneInfo>(reader);
    return Add(plane.release());
}

KaKaspPlaneInfo* KaKaspPlaneInfoList::FindPlane(const KaPoint& point) const
{
    for (KaKaspPlaneInfo* plane = First(); plane; plane = plane->Next()) {
        if (plane->Overlap(point))
            return plane;
    }
    return nullptr;
}

KaKaspPlaneInfo* KaKaspPlaneInfoList::FindPlane(unsigned int photoId, unsigned int kaspId) const
{
    for (KaKaspPlaneInfo* plane = First(); plane; plane = plane->Next()) {
        if (plane->GetPhotoId() == photoId && (kaspId == 0 || plane->GetKaspId() == kaspId))
            return plane;
    }
    return nullptr;
}

bool KaKaspPlaneInfoList::Transform(KaPoint* point) const
{
    // The lookup comes before the mapping because ranges are in orthophoto coordinates, which
    // Transform overwrites.
    const KaKaspPlaneInfo* plane = point ? FindPlane(*point) : nullptr;
    return plane && plane->Transform(point);
}

bool KaKaspPlaneInfoList::ReadV9(CZipWrapper* zip)
{
    return KaReadListV9(zip, *this, KaKaspPlaneInfo::kMinRecordSize);
}

bool KaKaspPlaneInfoList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
