#include "core/points/KaCooListUpdateHelper.h"

#include "core/objects/KaSortHelper.h"

#include <memory>

namespace {

void ClearDeviations(KaPoint& point)
{
    point.dx = 0;
    point.dy = 0;
    point.dz = 0;
}

} // namespace

KaCooListUpdateHelper::KaCooListUpdateHelper() = default;

KaCooListUpdateHelper::KaCooListUpdateHelper(KaPointList* target) : m_target(target) {}

KaCooListUpdateHelper::KaCooListUpdateHelper(const KaCooListUpdateHelper& other) = default;

KaCooListUpdateHelper& KaCooListUpdateHelper::operator=(const KaCooListUpdateHelper& other) = default;

int KaCooListUpdateHelper::UpdateCooStep1(double tolerance, int mean)
{
    if (!m_target)
        return -1;
    const KaSortHelper<KaPoint> stored(m_target);
    m_update.SetNotify(false);
    m_target->SetNotify(false);
    int conflicts = 0;
    while (!m_update.IsEmpty()) {
        std::unique_ptr<KaPoint> received(m_update.SubtractFirst());
        KaPoint* old = stored.Find(received->GetId());
        if (!old) {
            m_target->Add(received.release());
        } else if (old->Distance(*received) <= tolerance) {
            *old = mean ? *old % *received : *received;
        } else {
            // Also when the distance is not a number.
            received->dx = old->x - received->x;
            received->dy = old->y - received->y;
            received->dz = old->z - received->z;
            m_failed.Add(received.release());
            ++conflicts;
        }
    }
    m_update.SetNotify(true);
    m_target->SetNotify(true);
    m_update.NotifyChanged(nullptr, nullptr);
    m_target->NotifyChanged(nullptr, nullptr);
    return conflicts;
}

int KaCooListUpdateHelper::UpdateCooStep2()
{
    if (!m_target)
        return -1;
    const KaSortHelper<KaPoint> stored(m_target);
    m_target->SetNotify(false);
    while (!m_medium.IsEmpty()) {
        const std::unique_ptr<KaPoint> decided(m_medium.SubtractFirst());
        if (KaPoint* old = stored.Find(decided->GetId())) {
            *old = *old % *decided;
            ClearDeviations(*old);
        }
    }
    while (!m_newValue.IsEmpty()) {
        const std::unique_ptr<KaPoint> decided(m_newValue.SubtractFirst());
        if (KaPoint* old = stored.Find(decided->GetId())) {
            *old = *decided;
            ClearDeviations(*old);
        }
    }
    m_target->SetNotify(true);
    // Of points sharing an id only the first stays.
    m_target->SortById();
    return 1;
}
