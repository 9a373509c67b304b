#pragma once
// The photos of a model, with their binary record and the bookkeeping of photos that share image points.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/image/KaPhoto.h"

class CZipWrapper;
class KaPointList;
class KaReaderObject;

class KASO_API KaPhotoList : public TKaListHeader<KaPhoto> {
public:
    // Appends a photo read from the keyword record.
    KaPhoto* AddPhoto(KaReaderObject* reader);
    // The first photo whose camera has the id, or null.
    KaPhoto* FindWithCameraId(unsigned int id) const;

    // For every oriented photo: the distances from its projection centre to the object points of its Imo
    // points (by id), then its field of view. Oriented photos without Imo points take the values of the
    // photo with the largest distance. Nothing when either list is null.
    static void CalcPhotoCooDistances(const KaPhotoList* photos, const KaPointList* points);
    // Empty every photo's neighbour map, resp. common-point map.
    void ClearNeighbourPhotosMap();
    void ClearVWS_PhotoId_CommonImo();

    // Binary record: the count (64-bit), then the photo records. Reading appends with one change event;
    // it reads no more photos than the bytes left can hold and stops at a damaged record, keeping the
    // photos before it; false then, or when the record held fewer photos than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
