// Harnesses of the camera files, the reseau files, the bundle observations (".aob") and the keyword
// records of photos, orthophotos with their plane infos and panoramas in a block text file.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/objects/LinkHdl.h"
#include "core/photo/bundle/KaBundleAOBList.h"
#include "core/photo/camera/KaCameraList.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoList.h"
#include "core/photo/panorama/KaVivaPanoList.h"
#include "core/photo/rectify/KaKaspPlaneInfoList.h"
#include "core/photo/rectify/KaOrthoPhotoList.h"
#include "core/photo/reseau/KaReseaufileList.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include <cstddef>
#include <cstdint>

namespace {

// Adds an item to its list for each record under the keyword, as a project file's records are read.
template <class List>
class KeywordRecords : public LinkHdl {
public:
    std::int32_t ReadRecord(void* reader)
    {
        Add(m_list, static_cast<KaReaderObject*>(reader));
        return 1;
    }

private:
    static void Add(KaPhotoList& list, KaReaderObject* reader) { list.AddPhoto(reader); }
    static void Add(KaOrthoPhotoList& list, KaReaderObject* reader) { list.AddPhoto(reader); }
    static void Add(KaVivaPanoList& list, KaReaderObject* reader) { list.AddPhoto(reader); }
    static void Add(KaKaspPlaneInfoList& list, KaReaderObject* reader) { list.AddPlane(reader); }

    List m_list;
};

// The bytes as a block text file whose records under keyword go into a List.
template <class List>
void ReadKeywordRecords(const char* name, const char* keyword, const std::uint8_t* data, std::size_t size)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write(name, data, size);
    KeywordRecords<List> records;
    KaReader reader(workspace.WidePath(name));
    KaReaderObject object(keyword, Link(&records, &KeywordRecords<List>::ReadRecord));
    reader.RegisterObject(object);
    reader.DoProcess(true);
}

} // namespace

KAVEMO_FUZZ_TARGET(camera_file)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.cam", data, size);
    KaCameraList cameras;
    cameras.Read(workspace.WidePath("fuzz.cam"));
    return 0;
}

// The same bytes as a reseau file and as a digital camera reseau file.
KAVEMO_FUZZ_TARGET(reseau_file)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.res", data, size);
    workspace.Write("fuzz.dres", data, size);
    KaReseaufileList reseaus;
    reseaus.ReadReseauFile(workspace.WidePath("fuzz.res"));
    reseaus.ReadReseauFile(workspace.WidePath("fuzz.dres"));
    return 0;
}

KAVEMO_FUZZ_TARGET(photo_text)
{
    ReadKeywordRecords<KaPhotoList>("photos.txt", KaPhoto::desc(), data, size);
    return 0;
}

// Orthophoto records hold plane infos; plane infos are read on their own as well.
KAVEMO_FUZZ_TARGET(orthophoto_text)
{
    ReadKeywordRecords<KaOrthoPhotoList>("orthophotos.txt", "KaOrthoPhoto", data, size);
    ReadKeywordRecords<KaKaspPlaneInfoList>("planeinfos.txt", "PLANEINFO", data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(panorama_text)
{
    ReadKeywordRecords<KaVivaPanoList>("panoramas.txt", "KaPhotoVivaPano", data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(bundle_aob)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.aob", data, size);
    KaBundleAOBList observations;
    observations.ReadFile(workspace.WidePath("fuzz.aob"));
    return 0;
}
