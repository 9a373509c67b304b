// Harnesses of the record container: ZIP archives, ".cmi" archives and the binary records of the classes.
// A record harness hands the same item bytes to each class of its group in turn.

#include "tests/fuzz/FuzzRecordItem.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/container/CZipWrapper.h"
#include "core/container/KaLeicaDistoBlk3dCmiUnzipper.h"
#include "core/container/KaZipResult.h"
#include "core/geometry/KaBoundingBox3d.h"
#include "core/geometry/KaIdTable.h"
#include "core/geometry/KaIdTable2D.h"
#include "core/geometry/KaLokalSystemDef.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "core/geometry/KaPolygon.h"
#include "core/geometry/KaRegion.h"
#include "core/geometry/KaTrafo2d.h"
#include "core/geometry/KaVector.h"
#include "core/objects/KaFlag.h"
#include "core/objects/KaObject.h"
#include "core/photo/bundle/KaBundleAOB.h"
#include "core/photo/bundle/KaBundleAOBList.h"
#include "core/photo/camera/KaCamera.h"
#include "core/photo/camera/KaCameraList.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoList.h"
#include "core/photo/panorama/KaPhotoVivaPano.h"
#include "core/photo/panorama/KaVivaPanoList.h"
#include "core/photo/rectify/KaKaspParallelDef.h"
#include "core/photo/rectify/KaKaspPlaneInfo.h"
#include "core/photo/rectify/KaKaspPlaneInfoList.h"
#include "core/photo/rectify/KaKaspTrafo.h"
#include "core/photo/rectify/KaKaspTrafoList.h"
#include "core/photo/rectify/KaOrthoPhoto.h"
#include "core/photo/rectify/KaOrthoPhotoList.h"
#include "core/photo/reseau/KaReseauDataDesc.h"
#include "core/photo/reseau/KaReseauTrafo.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// An archive opened for reading; it never writes.
class ArchiveReader : public CZipWrapper {
protected:
    void WriteZipContent() override {}
};

// Reads the item's texts up to its end, as records made of names would.
void ReadTexts(CZipWrapper& zip)
{
    std::wstring text;
    // The loop relies on ReadString moving on towards the end of the item; a read that neither
    // advances nor reaches Eof shows up as a harness that hangs.
    while (!zip.Eof())
        zip.ReadString(text);
}

// A default object of each class reads the item from its start.
template <class... Records>
void ReadEach(FuzzRecordItem& item)
{
    // Rewinding first matters because the class before may have stopped anywhere in the item. The
    // comma fold runs the classes from left to right, and as it is a single expression, the
    // temporary records all live until the last one has been read.
    const auto read = [&item](auto&& record) {
        item.Rewind();
        record.ReadV9(&item);
    };
    (read(Records()), ...);
}

} // namespace

// Every item by index, whole, then by name with its checksum, as a reader of records opens them.
KAVEMO_FUZZ_TARGET(zip)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.zip", data, size);
    ArchiveReader archive;
    // Input that does not open as an archive is an ordinary outcome, not a failure of the harness.
    if (!archive.SzOpen(workspace.WidePath("fuzz.zip"), false))
        return 0;
    // The loop has no upper bound of its own. It ends when an index fails with KaZipArgs; a
    // failure of another kind, such as a damaged item, goes on to the next index, so one bad item
    // does not hide those behind it.
    for (int index = 0;; ++index) {
        ZIPENTRY entry;
        if (archive.UnzipItem(index, &entry))
            ReadTexts(archive);
        else if (archive.GetLastResult() == KaZipArgs)
            break;
        if (archive.HasItem(entry.name) && archive.UnzipItem(entry.name))
            ReadTexts(archive);
    }
    return 0;
}

KAVEMO_FUZZ_TARGET(cmi)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("Scan.cmi", data, size);
    // The constructor is the whole test: nothing else is called on the unzipper.
    const KaLeicaDistoBlk3dCmiUnzipper unzipper(workspace.WidePath("Scan.cmi"));
    // The workspace is shared between runs, so whatever lies under this name is removed to let the
    // next input start without it.
    workspace.Remove("KASOPLANUM_10");
    return 0;
}

KAVEMO_FUZZ_TARGET(record_object)
{
    FuzzRecordItem item(data, size);
    // The same bytes are read first as a KaObject and then, from the start again, as a KaFlag.
    ReadEach<KaObject, KaFlag>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_point)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaPoint>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_pointlist)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaPointList>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_plane)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaPlane, KaPlaneList>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_matrix)
{
    FuzzRecordItem item(data, size);
    // Made with explicit dimensions and therefore read directly, since ReadEach creates its
    // records without arguments. No Rewind is needed, as the item is new and has one reader.
    KaMatrix matrix(1, 1);
    matrix.ReadV9(&item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_vector)
{
    FuzzRecordItem item(data, size);
    // Read directly for the same reason as the matrix: it is given a starting size of 1.
    KaVector vector(1);
    vector.ReadV9(&item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_idtable)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaIdTable, KaIdTable2D>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_geometry)
{
    FuzzRecordItem item(data, size);
    // A crash in one class ends the run, so the classes listed after it are not reached by that
    // input until the earlier reader copes with it.
    ReadEach<KaBoundingBox3d, KaPolygon, KaRegion, KaTrafo2d, KaLokalSystemDef>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_camera)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaCamera, KaCameraList, KaReseauDataDesc, KaReseauTrafo>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_photo)
{
    FuzzRecordItem item(data, size);
    // Input shaped for one of these five classes serves as malformed input for the others.
    ReadEach<KaPhoto, KaPhotoList, KaKaspTrafo, KaKaspTrafoList, KaKaspParallelDef>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_rectify)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaKaspPlaneInfo, KaKaspPlaneInfoList, KaOrthoPhoto, KaOrthoPhotoList>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_panorama)
{
    FuzzRecordItem item(data, size);
    ReadEach<KaPhotoVivaPano, KaVivaPanoList>(item);
    return 0;
}

KAVEMO_FUZZ_TARGET(record_bundle)
{
    FuzzRecordItem item(data, size);
    // The single record comes before its list, so a fault they share shows up in the simpler
    // reader first.
    ReadEach<KaBundleAOB, KaBundleAOBList>(item);
    return 0;
}
