#include "core/points/KaPointList.h"

#include "core/container/CZipWrapper.h"
#include "core/objects/KaSortHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Flag bits of points that count as used.
constexpr int kUsedFlags = 1 | 4;

bool Matches(const KaPoint* point, unsigned int id, unsigned int photo)
{
    return point->GetId() == id && (photo == 0 || point->GetPhotoNumber() == photo);
}

} // namespace

KaPointList::KaPointList() = default;

KaPointList::KaPointList(const KaPointList& other) = default;

KaPointList& KaPointList::operator=(const KaPointList& other)
{
    TKaListHeader<KaPoint>::operator=(other);
    return *this;
}

KaPointList::~KaPointList() = default;

KaPoint* KaPointList::Find(unsigned int id, unsigned int photo, KaPoint* start) const
{
    KaPoint* from = start ? start : First();
    for (KaPoint* point = from; point; point = point->Next()) {
        if (Matches(point, id, photo))
            return point;
    }
    for (KaPoint* point = start; point; point = point->Previous()) {
        if (Matches(point, id, photo))
            return point;
    }
    return nullptr;
}

KaPoint* KaPointList::Find(const std::wstring& name) const { return Find(name, true); }

KaPoint* KaPointList::FindInSortedList(unsigned int id) const
{
    for (KaPoint* point = First(); point && point->GetId() <= id; point = point->Next()) {
        if (point->GetId() == id)
            return point;
    }
    return nullptr;
}

KaPoint* KaPointList::FindNearest(const KaPoint& point, double* distance) const
{
    KaPoint* nearest = nullptr;
    double best = 0;
    for (KaPoint* candidate = First(); candidate; candidate = candidate->Next()) {
        const double squared = candidate->DistanceSq(point);
        if (!nearest || squared < best) {
            nearest = candidate;
            best = squared;
        }
    }
    if (distance)
        *distance = std::sqrt(best);
    return nearest;
}

void KaPointList::GetStat(unsigned int& count, unsigned int& used) const
{
    count = 0;
    used = 0;
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        ++count;
        if (point->IsFlagSet(kUsedFlags))
            ++used;
    }
}

bool KaPointList::HasControlPoints() const
{
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        if (point->GetControlFlags() != 0)
            return true;
    }
    return false;
}

void KaPointList::RemoveControlInformation()
{
    for (KaPoint* point = First(); point; point = point->Next())
        point->SetControlFlags(0);
    NotifyChanged(nullptr, nullptr);
}

bool KaPointList::ReadV9(CZipWrapper* zip)
{
    std::int64_t count = 0;
    if (!zip || !zip->ReadValue(count))
        return false;
    const std::int64_t room = zip->ReadBytesLeft() / KaPoint::kMinRecordSize;
    const std::int64_t readable = std::clamp<std::int64_t>(count, 0, room);
    bool whole = readable == count;
    SetNotify(false);
    for (std::int64_t i = 0; i < readable; ++i) {
        auto point = std::make_unique<KaPoint>();
        if (!point->ReadV9(zip)) {
            whole = false;
            break;
        }
        Add(point.release());
    }
    SetNotify(true);
    NotifyChanged(nullptr, nullptr);
    return whole;
}

bool KaPointList::WriteV9(CZipWrapper* zip) const
{
    std::int64_t count = 0;
    for (const KaPoint* point = First(); point; point = point->NextConst())
        ++count;
    if (!zip || !zip->WriteValue(count))
        return false;
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        if (!point->WriteV9(zip))
            return false;
    }
    return true;
}

void KaPointList::DbgPrintf(const char*) const {}

void KaPointList::DbgPrintfId(const char*) const {}

int FindCommonKaPointById(const KaPointList& a, const KaPointList& b, KaPointList* common)
{
    const KaSortHelper<KaPoint> index(&b);
    int found = 0;
    for (const KaPoint* point = a.First(); point; point = point->NextConst()) {
        if (index.Find(point->GetId())) {
            if (common)
                common->Add(*point);
            ++found;
        }
    }
    return found;
}
