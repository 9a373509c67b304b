/*
 * Creates panoramas from keyword records and leaves the binary list format to the shared list
 * helpers, which get the minimum record size for reading.
 */
#include "core/photo/panorama/KaVivaPanoList.h"

#include "core/container/KaListRecord.h"

KaPhotoVivaPano* KaVivaPanoList::AddPhoto(KaReaderObject* reader) { return Add(new KaPhotoVivaPano(reader)); }

bool KaVivaPanoList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaPhotoVivaPano::kMinRecordSize); }

bool KaVivaPanoList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
