#pragma once
// The reseaus known to a project, read from reseau files (".res") and digital camera reseau files
// (".dres"), and found by a photo's reseau reference.

#include "core/KasoExport.h"
#include "core/objects/LinkHdl.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/reseau/KaReseauFile.h"

#include <cstdint>
#include <string>

class KaPhotoFrame;
class KaReseauDataDesc;

class KASO_API KaReseaufileList : public TKaListHeader<KaReseauFile>, public LinkHdl {
public:
    KaReseaufileList();
    KaReseaufileList(const KaReseaufileList& other);
    ~KaReseaufileList() override;

    // By the file's type: a valid ".res" reseau replaces the entry of its name (true; false when the file
    // holds no complete record); every valid record of a ".dres" file is appended (true); any other type,
    // and a null name, give false.
    bool ReadReseauFile(const std::wstring& path);
    bool ReadReseauFile(const wchar_t* path);
    // Reader callback: one record of a digital camera reseau file from its opening brace.
    std::int32_t ReadDigitalRecord(void* reader);

    // The first entry whose name equals the description's ignoring case and whose sub id equals its id;
    // null when none, or for a null photo.
    KaReseauFile* FindReseauFile(const KaReseauDataDesc& desc) const;
    KaReseauFile* FindReseauFile(const KaPhotoFrame* photo) const;

    // Replaces the file (written aside, then renamed) by a digital camera reseau file of every entry with
    // exactly four crosses; false when it could not be written.
    bool WriteDigitalCameraFormat(const std::wstring& path) const;
};
