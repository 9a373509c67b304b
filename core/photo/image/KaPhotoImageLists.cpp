/*
 * Moves, copies and converts image points between a photo's Imo, measure and temp lists. AddImo
 * and AddMeasure go through Place, which converts the point, gives it the photo's number and
 * replaces a point of the same id; moves and copies of whole lists are left to the list class and
 * convert nothing. The Imo and measure lists each have a sort index beside them, built by
 * SetImoSorted and SetMeasureSorted. Calls that take points out of one of these lists drop its
 * index, which would otherwise go on referring to points that are gone.
 */
#include "core/photo/image/KaPhoto.h"

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace image_lists {
namespace {

// Unlinks the point of that id; null when it is missing.
KaPoint* Take(KaPointList& list, unsigned int id)
{
    KaPoint* point = list.Find(id);
    return point ? list.Subtract(point) : nullptr;
}

void DropIndex(KaSortHelper<KaPoint>& index) { index = KaSortHelper<KaPoint>(); }

// Sets the number and the pointer back to the photo, whereas Place sets the number alone. The
// pointer is to this very object, so it holds only as long as the photo lives.
void Stamp(KaPointList& list, KaPhoto* photo)
{
    for (KaPoint* point = list.First(); point; point = point->Next()) {
        point->SetPhotoNumber(photo->GetId());
        point->SetPhotoLink(photo);
    }
}

} // namespace
} // namespace image_lists

KaPoint* KaPhoto::Place(KaPointList& list, KaSortHelper<KaPoint>& index, KaPoint* point, eConvertBikoMode mode)
{
    // A null point passes through as null and leaves list and index as they were.
    if (!point)
        return nullptr;
    ConvertBiko(point, mode);
    point->SetPhotoNumber(GetId());
    // The check has to come before Replace, after which the id is in the list in either case. A
    // new id displaces no point, so the index is kept then.
    if (list.Find(point->GetId()))
        image_lists::DropIndex(index);
    return list.Replace(point);
}

KaPoint* KaPhoto::AddImo(KaPoint* point, eConvertBikoMode mode) { return Place(m_imoList, m_imoIndex, point, mode); }

KaPoint* KaPhoto::AddImo(const KaPoint& point, eConvertBikoMode mode) { return AddImo(new KaPoint(point), mode); }

// Appends without the search for an equal id that Place makes, so the caller has to see to it that
// the id is not in the list yet.
KaPoint* KaPhoto::AddImoFast(KaPoint* point, eConvertBikoMode mode)
{
    if (!point)
        return nullptr;
    ConvertBiko(point, mode);
    point->SetPhotoNumber(GetId());
    return m_imoList.Add(point);
}

KaPoint* KaPhoto::AddImoFast(const KaPoint& point, eConvertBikoMode mode)
{
    return AddImoFast(new KaPoint(point), mode);
}

// The point is unlinked but not deleted: the caller has to put it into another list or delete it.
KaPoint* KaPhoto::SubtractImo(unsigned int id)
{
    KaPoint* point = image_lists::Take(m_imoList, id);
    if (point)
        image_lists::DropIndex(m_imoIndex);
    return point;
}

void KaPhoto::DestroyImo()
{
    image_lists::DropIndex(m_imoIndex);
    m_imoList.Destroy();
}

void KaPhoto::CopyImoTo(KaPointList* list) const { m_imoList.CopyTo(list); }

void KaPhoto::MoveImoTo(KaPointList* list)
{
    // Moving the list onto itself is turned away before the index is dropped, so such a call
    // changes nothing.
    if (!list || list == &m_imoList)
        return;
    image_lists::DropIndex(m_imoIndex);
    m_imoList.MoveTo(list);
}

void KaPhoto::MoveImoToMeasure() { MoveImoTo(&m_measureList); }

void KaPhoto::MoveImoToTemp() { MoveImoTo(&m_tempList); }

void KaPhoto::CopyImoToMeasure(bool replace, const std::set<unsigned int>* ids)
{
    // Without a filter and without replacing, the list's own copy does the whole job; the loop
    // below is for a choice of ids or for linked copies.
    if (!replace && !ids) {
        m_imoList.CopyTo(&m_measureList);
        return;
    }
    if (replace)
        DestroyMeasure();
    // Notification is off during the loop, so that listeners get one change event at the end
    // instead of one for each point.
    m_measureList.SetNotify(false);
    for (KaPoint* point = m_imoList.First(); point; point = point->Next()) {
        if (ids && !ids->contains(point->GetId()))
            continue;
        KaPoint* copy = m_measureList.Add(*point);
        // Only a replacing copy ties each new measure point to the Imo point it came from.
        if (replace)
            copy->SetSecondLink(point);
    }
    m_measureList.SetNotify(true);
    m_measureList.NotifyChanged(nullptr, nullptr);
}

void KaPhoto::MoveImoToMeasure(unsigned int id, eConvertBikoMode mode)
{
    // The same object changes lists, so pointers to it stay valid unless the id is missing, when
    // nothing happens. The copying overload leaves the original where it is.
    if (KaPoint* point = SubtractImo(id))
        AddMeasure(point, mode);
}

void KaPhoto::CopyImoToMeasure(unsigned int id, eConvertBikoMode mode)
{
    if (const KaPoint* point = FindImo(id))
        AddMeasure(*point, mode);
}

void KaPhoto::SetImoSorted() { m_imoIndex.Build(&m_imoList); }

void KaPhoto::SetPhotoIdToImoList() { image_lists::Stamp(m_imoList, this); }

KaPoint* KaPhoto::AddMeasure(KaPoint* point, eConvertBikoMode mode)
{
    return Place(m_measureList, m_measureIndex, point, mode);
}

KaPoint* KaPhoto::AddMeasure(const KaPoint& point, eConvertBikoMode mode)
{
    return AddMeasure(new KaPoint(point), mode);
}

KaPoint* KaPhoto::SubtractMeasure(unsigned int id)
{
    KaPoint* point = image_lists::Take(m_measureList, id);
    if (point)
        image_lists::DropIndex(m_measureIndex);
    return point;
}

KaPoint* KaPhoto::SubtractMeasure(KaPoint* point)
{
    if (!point)
        return nullptr;
    // The caller's pointer is not looked up first, so it must belong to the measure list.
    image_lists::DropIndex(m_measureIndex);
    return m_measureList.Subtract(point);
}

void KaPhoto::DestroyMeasure()
{
    image_lists::DropIndex(m_measureIndex);
    m_measureList.Destroy();
}

void KaPhoto::CopyMeasureTo(KaPointList* list) const { m_measureList.CopyTo(list); }

void KaPhoto::MoveMeasureTo(KaPointList* list)
{
    if (!list || list == &m_measureList)
        return;
    image_lists::DropIndex(m_measureIndex);
    m_measureList.MoveTo(list);
}

void KaPhoto::MoveMeasureToImo() { MoveMeasureTo(&m_imoList); }

void KaPhoto::MoveMeasureToTemp() { MoveMeasureTo(&m_tempList); }

void KaPhoto::CopyMeasureToImo() { m_measureList.CopyTo(&m_imoList); }

void KaPhoto::MoveMeasureToImo(unsigned int id, eConvertBikoMode mode)
{
    if (KaPoint* point = SubtractMeasure(id))
        AddImo(point, mode);
}

void KaPhoto::CopyMeasureToImo(unsigned int id, eConvertBikoMode mode)
{
    if (const KaPoint* point = FindMeasure(id))
        AddImo(*point, mode);
}

void KaPhoto::SetMeasureSorted() { m_measureIndex.Build(&m_measureList); }

void KaPhoto::SetPhotoIdToMeasureList() { image_lists::Stamp(m_measureList, this); }

bool KaPhoto::ConvertMeasure(eConvertBikoMode mode) { return ConvertList(&m_measureList, mode); }

void KaPhoto::MoveTempToImo() { m_tempList.MoveTo(&m_imoList); }

void KaPhoto::MoveTempToMeasure() { m_tempList.MoveTo(&m_measureList); }
