#pragma once
// Forward intersection from two stations, without its window: two slots, each with a station, its
// orientation, the instrument's accuracy record and the directions measured there (rows numbered by point).
// The instrument's set-ups fill the slots in turn; a direction to a point that the other slot also has gives
// the intersected point. A slot taken over by another set-up loses the directions of the one before.

#include "app/instrument/KaVemoOrientation.h"
#include "app/survey/KaVemoMathMeasurementList.h"
#include "drivers/common/VemoApi.h"
#include "vemotools/CVemoStandpunkt.h"

#include <array>

class KaPoint;
class KaTheodolit;

class KaForwardIntersection {
public:
    struct Slot {
        KaVemoMathMeasurementList rows; // use flag set, Hz, V, point number as id
        CVemoStandpunkt station;
        KaVemoOrientation orientation;
        DeviceInfo device{};
    };

    // Takes the instrument's station, orientation and accuracy record into slot 0 when it is oriented now.
    void Start(const KaTheodolit& instrument);
    // The instrument's notifications: a new station (code 4) and a new orientation (code 5).
    void OnStationSet(const CVemoStandpunkt& station);
    void OnOrientationSet(const CVemoStandpunkt& station, const KaVemoOrientation& orientation,
                          const DeviceInfo& device);

    // Records the direction to point number in the current slot (replacing an earlier one to it). True with
    // the intersected point (id = number) when the other slot has a direction to the same point and the rays
    // meet.
    bool AddMeasurement(unsigned number, double hz, double v, KaPoint& point);

    int GetCurrentSlot() const { return m_current; }
    bool IsStationPresent() const { return m_stationPresent; }
    Slot& GetSlot(int index) { return m_slots[static_cast<std::size_t>(index)]; }
    // The number has a row in both slots.
    bool IsInBoth(unsigned number) const;

private:
    // Same set-up: name and position agree (the instrument height may have been corrected).
    static bool SameSetUp(const CVemoStandpunkt& a, const CVemoStandpunkt& b);
    // The current slot gets station; its directions go when they were measured from another set-up.
    void TakeStation(const CVemoStandpunkt& station);

    std::array<Slot, 2> m_slots;
    int m_current = 0;
    bool m_stationPresent = false;
};
