/*
 * Looks up photos by camera and works out how far each oriented photo is from the object points it
 * shows. CalcPhotoCooDistances makes one pass over the photos to measure and, if an oriented photo
 * had no Imo points, a second pass to fill gaps with the farthest photo's values. The other
 * methods walk the list once or pass the binary record on to shared list functions.
 */
#include "core/photo/image/KaPhotoList.h"

#include "core/container/KaListRecord.h"
#include "core/points/KaPointList.h"

#include <limits>

KaPhoto* KaPhotoList::AddPhoto(KaReaderObject* reader) { return Add(new KaPhoto(reader)); }

KaPhoto* KaPhotoList::FindWithCameraId(unsigned int id) const
{
    for (KaPhoto* photo = First(); photo; photo = photo->Next()) {
        if (photo->GetCamera().GetId() == id)
            return photo;
    }
    return nullptr;
}

void KaPhotoList::CalcPhotoCooDistances(const KaPhotoList* photos, const KaPointList* points)
{
    if (!photos || !points)
        return;
    // Built once for all photos, so each Imo point costs an index lookup instead of a walk through
    // the object points.
    const KaSortHelper<KaPoint> index(points);
    bool withoutImo = false;
    KaPhoto::CooDistances farthest;
    for (KaPhoto* photo = photos->First(); photo; photo = photo->Next()) {
        // The reset comes before the orientation test, so a photo that is not oriented loses
        // values from an earlier call.
        photo->SetCooDistances(KaPhoto::CooDistances());
        if (!photo->HasAOR())
            continue;
        if (photo->GetImoList().IsEmpty()) {
            withoutImo = true;
            continue;
        }
        KaPhoto::CooDistances d;
        d.min = std::numeric_limits<double>::max();
        d.max = std::numeric_limits<double>::min();
        double sum = 0;
        for (const KaPoint* image = photo->FirstImo(); image; image = image->NextConst()) {
            const KaPoint* object = index.Find(image->GetId());
            // Imo points without an object point are left out of count and mean: distances 10, 20
            // and 30 plus one unknown id give count 3 and mean 20.
            if (!object)
                continue;
            const double distance = photo->Distance(*object);
            ++d.count;
            d.min = std::min(d.min, distance);
            d.max = std::max(d.max, distance);
            sum += distance;
        }
        if (d.count > 0)
            d.mean = sum / d.count;
        photo->SetCooDistances(d);
        photo->CalcFieldOfViewPlanes();
        // The whole record is kept, so that minimum, mean and maximum handed on later come from
        // one photo.
        if (d.count > 0 && d.max > farthest.max)
            farthest = d;
    }
    if (!withoutImo)
        return;
    // This needs its own pass because the farthest photo is known only after all have been
    // measured.
    for (KaPhoto* photo = photos->First(); photo; photo = photo->Next()) {
        if (photo->HasAOR() && photo->GetCooDistances().count == 0) {
            photo->SetCooDistances(farthest);
            photo->CalcFieldOfViewPlanes();
        }
    }
}

void KaPhotoList::ClearNeighbourPhotosMap()
{
    for (KaPhoto* photo = First(); photo; photo = photo->Next())
        photo->GetNeighbourPhotosMap().clear();
}

void KaPhotoList::ClearVWS_PhotoId_CommonImo()
{
    for (KaPhoto* photo = First(); photo; photo = photo->Next())
        photo->GetCommonImoMap().clear();
}

bool KaPhotoList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaPhoto::kMinRecordSize); }

bool KaPhotoList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
