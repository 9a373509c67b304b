/*
 * Constructs rectifications from keyword or older text records, the boolean choosing the form, and
 * leaves the binary list record to shared helpers.
 */
#include "core/photo/rectify/KaKaspTrafoList.h"

#include "core/container/KaListRecord.h"

// Parsing happens in the constructor, so Add runs only after it has succeeded.
KaKaspTrafo* KaKaspTrafoList::AddTrafo(KaReaderObject* reader) { return Add(new KaKaspTrafo(reader, false)); }

KaKaspTrafo* KaKaspTrafoList::AddTrafoV50(KaReaderObject* reader) { return Add(new KaKaspTrafo(reader, true)); }

bool KaKaspTrafoList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaKaspTrafo::kMinRecordSize); }

bool KaKaspTrafoList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
