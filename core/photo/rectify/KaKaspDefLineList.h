#pragma once
// The lines of a plane rectification's line definition.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/rectify/KaKaspDefLine.h"

class CZipWrapper;
class KaReaderObject;

class KASO_API KaKaspDefLineList : public TKaListHeader<KaKaspDefLine> {
public:
    // Appends an element read from the reader's current token on; the parser status is thrown on.
    KaKaspDefLine* AddObject(KaReaderObject* reader);

    // Binary record: the count (64-bit), then the elements. Reading appends; it reads no more elements
    // than the bytes left can hold, and is false when the record held fewer than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
