/*
 * Appends definition lines parsed from text and passes binary reading and writing to the shared
 * list helpers, with the smallest line record as bound.
 */
#include "core/photo/rectify/KaKaspDefLineList.h"

#include "core/container/KaListRecord.h"

KaKaspDefLine* KaKaspDefLineList::AddObject(KaReaderObject* reader) { return Add(new KaKaspDefLine(reader)); }

bool KaKaspDefLineList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaKaspDefLine::kMinRecordSize); }

bool KaKaspDefLineList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
