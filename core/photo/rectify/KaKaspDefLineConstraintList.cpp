/*
 * Appends constraints parsed from text and passes binary reading and writing to the shared list
 * helpers, with the smallest constraint record as the size bound.
 */
#include "core/photo/rectify/KaKaspDefLineConstraintList.h"

#include "core/container/KaListRecord.h"

KaKaspDefLineConstraint* KaKaspDefLineConstraintList::AddObject(KaReaderObject* reader) { return Add(new KaKaspDefLineConstraint(reader)); }

bool KaKaspDefLineConstraintList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaKaspDefLineConstraint::kMinRecordSize); }

bool KaKaspDefLineConstraintList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
