#include "core/points/KaCooListUpdateHelper.h"

#include "core/objects/KaSortHelper.h"

#include <memory>

namespace {

// Keeps o's id, name, flag word and photo fields; averages x, y, z, dx, dy, dz.
void MakeMean(KaPoint& o, const KaPoint& n)
{
    o = o % n;
}

void ClearDeviations(KaPoint& p)
{
    p.dx = p.dy = p.dz = 0;
}

} // namespace

KaCooListUpdateHelper::KaCooListUpdateHelper(const KaCooListUpdateHelper& other)
    : m_target(other.m_target)
    , m_update(other.m_update)
    , m_failed(other.m_failed)
    , m_medium(other.m_medium)
    , m_oldValue(other.m_oldValue)
    , m_newValue(other.m_newValue)
{
}

KaCooListUpdateHelper& KaCooListUpdateHelper::operator=(const KaCooListUpdateHelper& other)
{
    if (this != &other) {
        m_target = other.m_target;
        m_update = other.m_update;
        m_failed = other.m_failed;
        m_medium = other.m_medium;
        m_oldValue = other.m_oldValue;
        m_newValue = other.m_newValue;
    }
    return *this;
}

KaCooListUpdateHelper::~KaCooListUpdateHelper() = default;

int KaCooListUpdateHelper::UpdateCooStep1(double tolerance, int average)
{
    if (!m_target)
        return -1;
    const KaSortHelper<KaPoint> index(m_target);
    m_update.SetNotify(false);
    m_target->SetNotify(false);
    int conflicts = 0;
    while (KaPoint* received = m_update.SubtractFirst()) {
        std::unique_ptr<KaPoint> n(received);
        KaPoint* o = index.Find(n->GetId());
        if (!o) {
            m_target->Add(n.release());
            continue;
        }
        const double distance = o->Distance(*n);
        if (distance <= tolerance) {
            if (average)
                MakeMean(*o, *n);
            else
                *o = *n;
            continue;
        }
        n->dx = o->x - n->x;
        n->dy = o->y - n->y;
        n->dz = o->z - n->z;
        m_failed.Add(n.release());
        ++conflicts;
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
    const KaSortHelper<KaPoint> index(m_target);
    m_target->SetNotify(false);
    while (KaPoint* taken = m_medium.SubtractFirst()) {
        std::unique_ptr<KaPoint> n(taken);
        if (KaPoint* o = index.Find(n->GetId())) {
            MakeMean(*o, *n);
            ClearDeviations(*o);
        }
    }
    while (KaPoint* taken = m_newValue.SubtractFirst()) {
        std::unique_ptr<KaPoint> n(taken);
        if (KaPoint* o = index.Find(n->GetId())) {
            *o = *n;
            ClearDeviations(*o);
        }
    }
    // A stable sort: points that share an id all stay.
    m_target->Sort();
    m_target->SetNotify(true);
    m_target->NotifyChanged(nullptr, nullptr);
    return 1;
}
