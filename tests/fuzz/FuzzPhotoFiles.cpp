// Harnesses of the camera files, the reseau files and the photo records of a block text file.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/objects/LinkHdl.h"
#include "core/photo/camera/KaCameraList.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoList.h"
#include "core/photo/reseau/KaReseaufileList.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include <cstdint>

namespace {

// Adds a photo for each record under the photo keyword, as a project file's photos are read.
class PhotoRecords : public LinkHdl {
public:
    std::int32_t ReadPhoto(void* reader)
    {
        m_photos.AddPhoto(static_cast<KaReaderObject*>(reader));
        return 1;
    }

private:
    KaPhotoList m_photos;
};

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
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("photos.txt", data, size);
    PhotoRecords photos;
    KaReader reader(workspace.WidePath("photos.txt"));
    KaReaderObject keyword(KaPhoto::desc(), Link(&photos, &PhotoRecords::ReadPhoto));
    reader.RegisterObject(keyword);
    reader.DoProcess(true);
    return 0;
}
