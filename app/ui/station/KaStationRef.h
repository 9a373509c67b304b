#pragma once
// A station of a project's station list, referred to by identity: the reference lets go of the station as
// soon as it leaves the list (deleted, replaced, or the list emptied for another project), and tells its
// owner once, so that no window keeps a station that was freed. User-interface thread only.

#include "core/objects/KaObserver.h"
#include "vemotools/CVemoStandpunkt.h"

#include <functional>

class CVemoStandpunktList;

class KaStationRef : public KaObserver {
public:
    // station must be an element of list (else the reference starts lost).
    KaStationRef(CVemoStandpunktList* list, CVemoStandpunkt* station);
    ~KaStationRef() override;
    KaStationRef(const KaStationRef&) = delete;
    KaStationRef& operator=(const KaStationRef&) = delete;

    // The station, null once it left its list.
    CVemoStandpunkt* Get() const { return m_station; }
    // Called once when the station is lost.
    void SetOnLost(std::function<void()> onLost) { m_onLost = std::move(onLost); }
    // Call after changing the station through Get, so that a later check knows its values.
    void Remember();

protected:
    void Notify(KaNotifyEvent* event) override;

private:
    bool StillListed() const;
    void Lose();

    CVemoStandpunktList* m_list;
    CVemoStandpunkt* m_station;
    CVemoStandpunkt m_values; // the station as last seen, to tell it from a new one at the same address
    std::function<void()> m_onLost;
};
