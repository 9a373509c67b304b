/*
 * Keeps two station set-ups with their directions and intersects rays between them. Start or
 * OnStationSet establishes the set-up in the current slot, OnOrientationSet completes it, and
 * AddMeasurement files a direction there and looks for its partner in the other slot. The index
 * m_current decides which slot is written, and it moves on when a different station arrives.
 */
#include "app/ui/measure/KaForwardIntersection.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "core/points/KaPoint.h"

#include <memory>

void KaForwardIntersection::Start(const KaTheodolit& instrument)
{
    m_stationPresent = instrument.IsOriented();
    if (!m_stationPresent)
        return;
    m_current = 0;
    DeviceInfo device{};
    instrument.GetDeviceInfo(device);
    Slot& slot = m_slots[0];
    slot.station = instrument.GetStation();
    slot.orientation = instrument.GetOrientation();
    slot.device = device;
}

bool KaForwardIntersection::SameSetUp(const CVemoStandpunkt& a, const CVemoStandpunkt& b)
{
    // Coordinates are compared exactly, so even a tiny change of position counts as another
    // set-up.
    return a.GetName() == b.GetName() && a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetZ() == b.GetZ();
}

void KaForwardIntersection::TakeStation(const CVemoStandpunkt& station)
{
    Slot& slot = m_slots[static_cast<std::size_t>(m_current)];
    // Old directions would be intersected from the wrong position if they outlived their station.
    if (!SameSetUp(slot.station, station) && !slot.rows.IsEmpty())
        slot.rows.Destroy();
    slot.station = station;
}

void KaForwardIntersection::OnStationSet(const CVemoStandpunkt& station)
{
    // The slots alternate, 0 to 1 and 1 to 0, so the set-up just left stays available as partner.
    // With no station present yet, the current slot is filled without a switch.
    if (m_stationPresent && !SameSetUp(station, m_slots[static_cast<std::size_t>(m_current)].station))
        m_current = (m_current + 1) % 2;
    m_stationPresent = true;
    TakeStation(station);
}

void KaForwardIntersection::OnOrientationSet(const CVemoStandpunkt& station, const KaVemoOrientation& orientation,
                                             const DeviceInfo& device)
{
    if (!orientation.IsValid())
        return;
    TakeStation(station);
    Slot& slot = m_slots[static_cast<std::size_t>(m_current)];
    slot.orientation = orientation;
    slot.device = device;
}

bool KaForwardIntersection::IsInBoth(unsigned number) const
{
    return m_slots[0].rows.Find(number) && m_slots[1].rows.Find(number);
}

bool KaForwardIntersection::AddMeasurement(unsigned number, double hz, double v, KaPoint& point)
{
    Slot& slot = m_slots[static_cast<std::size_t>(m_current)];
    Slot& other = m_slots[static_cast<std::size_t>(1 - m_current)];
    // Subtract takes the old row out of the list and the temporary owner deletes it, which keeps
    // one row per number in the slot.
    if (KaVemoMathMeasurement* old = slot.rows.Find(number))
        std::unique_ptr<KaVemoMathMeasurement> gone(slot.rows.Subtract(old));
    KaVemoMathMeasurement* row = slot.rows.Add(new KaVemoMathMeasurement(true, 0, 0, 0, hz, v, 0, 0, number));
    KaVemoMathMeasurement* partner = other.rows.Find(number);
    if (!partner)
        return false;
    // Both rows are announced as soon as the number is in both slots, before the intersection and
    // whether or not it succeeds.
    slot.rows.NotifyChanged(row, nullptr);
    other.rows.NotifyChanged(partner, nullptr);
    const KaVemoMathPolarStation polar(slot.station, slot.orientation, slot.device);
    // A local result leaves the caller's point untouched when the rays give none.
    KaPoint result;
    if (polar.IntersectRays(hz, v, partner->GetHz(), partner->GetV(), other.station, other.orientation, other.device,
                            result) != KaVemoMathPolarStation::kPointFound)
        return false;
    point = result;
    point.SetId(number);
    return true;
}
