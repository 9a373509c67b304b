/*
 * Follows one station of a list through the observer link and drops the pointer when a
 * notification shows that it is gone. The constructor attaches only for a station found in the
 * list; Notify then checks the address and, on a whole-list change, the remembered values. Lose
 * clears the pointer, detaches and calls the owner; after that Notify and Remember do nothing.
 */
#include "app/ui/station/KaStationRef.h"

#include "vemotools/CVemoStandpunktList.h"

KaStationRef::KaStationRef(CVemoStandpunktList* list, CVemoStandpunkt* station) : m_list(list), m_station(station)
{
    if (!m_list || !StillListed()) {
        m_station = nullptr;
        return;
    }
    m_values = *m_station;
    SetNotifyParent(m_list);
}

KaStationRef::~KaStationRef()
{
    RemoveFromNotifyParent();
}

void KaStationRef::Remember()
{
    if (m_station)
        m_values = *m_station;
}

bool KaStationRef::StillListed() const
{
    // Only addresses are compared, so this works even when m_station has already been freed.
    for (const CVemoStandpunkt* s = m_list->First(); s; s = s->NextConst()) {
        if (s == m_station)
            return true;
    }
    return false;
}

void KaStationRef::Notify(KaNotifyEvent* event)
{
    if (!m_station)
        return;
    switch (event->type) {
    case KaNotifyEvent::Destroyed:
        Lose();
        return;
    case KaNotifyEvent::Removed:
        if (event->item == m_station || !StillListed())
            Lose();
        return;
    case KaNotifyEvent::Changed:
        // A whole-list change may have freed the station and put another at its address.
        if (!StillListed() || (event->item == nullptr && *m_station != m_values))
            Lose();
        else if (event->item == m_station)
            m_values = *m_station;
        return;
    default:
        return;
    }
}

void KaStationRef::Lose()
{
    m_station = nullptr;
    RemoveFromNotifyParent();
    if (m_onLost) {
        // The callback runs from a local and no member is touched after it.
        auto onLost = std::move(m_onLost);
        m_onLost = nullptr;
        onLost();
    }
}
