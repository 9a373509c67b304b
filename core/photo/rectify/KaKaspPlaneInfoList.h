#pragma once
// The plane infos of an orthophoto, which map its parts into object space.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/rectify/KaKaspPlaneInfo.h"

class CZipWrapper;
class KaPoint;
class KaReaderObject;

class KASO_API KaKaspPlaneInfoList : public TKaListHeader<KaKaspPlaneInfo> {
public:
    // Appends a plane info read from the keyword record; the parser status is thrown on, and nothing is
    // appended then.
    KaKaspPlaneInfo* AddPlane(KaReaderObject* reader);
    // The first plane info whose range holds the point, or null.
    KaKaspPlaneInfo* FindPlane(const KaPoint& point) const;
    // The first of the photo and, unless kaspId is 0, of that rectification; null when none.
    KaKaspPlaneInfo* FindPlane(unsigned int photoId, unsigned int kaspId) const;
    // The point through the first plane info whose range holds it; false, the point unchanged, when none
    // does or for null.
    bool Transform(KaPoint* point) const;

    // Binary record: the count (64-bit), then the plane infos. Reading appends, with one change event; it
    // reads no more plane infos than the bytes left can hold and is false when the record held fewer than
    // it announced or one was damaged.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
