#pragma once
// The plane rectifications of one photo.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/rectify/KaKaspTrafo.h"

class CZipWrapper;
class KaReaderObject;

class KASO_API KaKaspTrafoList : public TKaListHeader<KaKaspTrafo> {
public:
    // Append a rectification read from the keyword record, resp. the older record; the parser status is
    // thrown on, and nothing is appended then.
    KaKaspTrafo* AddTrafo(KaReaderObject* reader);
    KaKaspTrafo* AddTrafoV50(KaReaderObject* reader);

    // Binary record: the count (64-bit), then the rectifications. Reading appends; it reads no more
    // rectifications than the bytes left can hold, and is false when the record held fewer than it
    // announced or one of them was damaged.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
