#pragma once
// The panoramas of a model, with their binary record.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/panorama/KaPhotoVivaPano.h"

class CZipWrapper;
class KaReaderObject;

class KASO_API KaVivaPanoList : public TKaListHeader<KaPhotoVivaPano> {
public:
    // Appends a panorama read from the keyword record.
    KaPhotoVivaPano* AddPhoto(KaReaderObject* reader);

    // Binary record: the count (64-bit), then the panorama records. Reading appends with one change event;
    // it reads no more panoramas than the bytes left can hold and stops at a damaged record, keeping those
    // before it; false then, or when the record held fewer than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
