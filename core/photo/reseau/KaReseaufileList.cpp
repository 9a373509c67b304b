/*
 * Fills the list of reseaus from files and finds entries for photos. The detected file type picks
 * the path: a reseau file gives one object, while a digital camera file runs a reader that calls
 * ReadDigitalRecord for its records. Added objects pass from a unique_ptr to the list.
 */
#include "core/photo/reseau/KaReseaufileList.h"

#include "core/container/KaAsideStream.h"
#include "core/objects/KaNameEquals.h"
#include "core/photo/image/KaPhotoFrame.h"
#include "core/photo/reseau/KaReseauDataDesc.h"
#include "core/textio/KaDetectKasoFiles.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/util/KaPath.h"

#include <memory>
#include <ostream>

KaReseaufileList::KaReseaufileList() = default;

KaReseaufileList::KaReseaufileList(const KaReseaufileList& other)
    : TKaListHeader<KaReseauFile>(other)
    , LinkHdl()
{
}

KaReseaufileList::~KaReseaufileList() = default;

bool KaReseaufileList::ReadReseauFile(const wchar_t* path) { return path && ReadReseauFile(std::wstring(path)); }

bool KaReseaufileList::ReadReseauFile(const std::wstring& path)
{
    switch (KaDetectKasoFiles(path).IsValidKasoFile()) {
    case KaFileRes: {
        auto reseau = std::make_unique<KaReseauFile>(path);
        if (!reseau->IsValid())
            return false;
        // The new reseau is already read and checked here, so a bad file leaves the old entry in
        // place. The old one goes before the new one is added, since the search by name could
        // otherwise meet the new entry.
        delete Subtract(Find(reseau->GetName(), false));
        Add(reseau.release());
        return true;
    }
    case KaFileDres: {
        KaReader reader(path);
        KaReaderObject record(Link(this, &KaReseaufileList::ReadDigitalRecord));
        reader.RegisterObject(record);
        reader.DoProcess(false);
        // Faults in records end up in the log only and do not change the result.
        reader.LogErrorsToApplicationLogger();
        return true;
    }
    default:
        return false;
    }
}

std::int32_t KaReseaufileList::ReadDigitalRecord(void* reader)
{
    // Reading throws the parser status on a bad token. The unique_ptr then frees the unfinished
    // reseau, and nothing has reached the list yet.
    auto reseau = std::make_unique<KaReseauFile>();
    reseau->ReadDigitalCameraFormat(static_cast<KaReaderObject*>(reader));
    if (reseau->IsValid())
        Add(reseau.release());
    return 1;
}

KaReseauFile* KaReseaufileList::FindReseauFile(const KaReseauDataDesc& desc) const
{
    for (KaReseauFile* reseau = First(); reseau; reseau = static_cast<KaReseauFile*>(reseau->Next())) {
        // Digital records are appended without a search for duplicates, so the same name and sub
        // id can occur twice. The entry nearer the head of the list then wins.
        if (KaNameEquals(reseau->GetName(), desc.GetName(), false) && reseau->GetSubId() == desc.GetId())
            return reseau;
    }
    return nullptr;
}

KaReseauFile* KaReseaufileList::FindReseauFile(const KaPhotoFrame* photo) const
{
    return photo ? FindReseauFile(photo->FrameReseauData()) : nullptr;
}

bool KaReseaufileList::WriteDigitalCameraFormat(const std::wstring& path) const
{
    KaAsideStream file(KaToNativePath(path));
    file << "; \n"
            "; KASOPLANUM 10 Version 9.050 Digital Camera Reseau File\n"
            "; \n"
            "; File Format:\n"
            ";  { \"ExifKameraType\"  SubId \"Comment\"              Pixel_X  Pixel_Y   CCD_X    CCD_Y    }\n"
            "; \n"
            "\n";
    for (const KaReseauFile* reseau = First(); reseau; reseau = static_cast<const KaReseauFile*>(reseau->NextConst())) {
        // This format stores only pixel and sensor sizes, from which four corner crosses are
        // rebuilt. A grid with another number of crosses could not be restored from it.
        if (reseau->GetCrossList().Count() == 4)
            reseau->WriteDigitalCameraFormat(file);
    }
    file << "\n; EOF\n";
    return file.Commit();
}
