#pragma once
// The orthophotos of a model, with their binary record.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/rectify/KaOrthoPhoto.h"

class CZipWrapper;
class KaReaderObject;

class KASO_API KaOrthoPhotoList : public TKaListHeader<KaOrthoPhoto> {
public:
    // Appends an orthophoto read from the keyword record.
    KaOrthoPhoto* AddPhoto(KaReaderObject* reader);

    // Binary record: the count (64-bit), then the orthophoto records. Reading appends with one change
    // event; it reads no more orthophotos than the bytes left can hold and stops at a damaged record,
    // keeping those before it; false then, or when the record held fewer than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
