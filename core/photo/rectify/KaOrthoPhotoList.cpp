/*
 * Creates orthophotos from keyword records and hands binary reading and writing of the whole list
 * to the shared list helpers.
 */
#include "core/photo/rectify/KaOrthoPhotoList.h"

#include "core/container/KaListRecord.h"

KaOrthoPhoto* KaOrthoPhotoList::AddPhoto(KaReaderObject* reader) { return Add(new KaOrthoPhoto(reader)); }

bool KaOrthoPhotoList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaOrthoPhoto::kMinRecordSize); }

bool KaOrthoPhotoList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
