#pragma once
// The orientation of an instrument set up on a known station: the mean of the angles that turn its
// horizontal readings to control points into their directions, each reading's residual and the standard
// deviation of the mean, and the orientation report. Angles in radian unless named gon.

#include "app/instrument/KaVemoOrientation.h"
#include "app/survey/KaVemoMathMeasurementList.h"
#include "vemotools/CVemoStandpunkt.h"

#include <memory>
#include <string>

class KaVemoMathStationOrientation {
public:
    // Copies the station; the orientation starts invalid.
    explicit KaVemoMathStationOrientation(const CVemoStandpunkt& station);
    ~KaVemoMathStationOrientation();
    KaVemoMathStationOrientation(const KaVemoMathStationOrientation&) = delete;
    KaVemoMathStationOrientation& operator=(const KaVemoMathStationOrientation&) = delete;

    // Appends a new measurement to control point (x, y) with reading hz (driver's direction) and returns it;
    // every other value is 0. The list owns it.
    KaVemoMathMeasurement* AddMeasurement(bool used, double x, double y, double hz, unsigned int id);
    // Takes the measurement out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<KaVemoMathMeasurement> RemoveMeasurement(KaVemoMathMeasurement* measurement);
    // The first measurement with that id, or null.
    KaVemoMathMeasurement* FindMeasurement(unsigned int id) const;
    TKaListHeader<KaVemoMathMeasurement>& GetMeasurements() { return m_measurements; }
    const TKaListHeader<KaVemoMathMeasurement>& GetMeasurements() const { return m_measurements; }

    // The mean orientation of the used measurements, taken around the first one's so that readings on both
    // sides of a full turn average correctly; the result lies in [0, 2π], scale 1, with the standard
    // deviation of the mean. Each used measurement gets its residual in gon as dX. Without a used
    // measurement nothing changes. A used control point closer to the station than kShortestSightMetres
    // (in plan) gives no direction: false, nothing changes, and GetRefusedId names it. The orientation's
    // observers are not notified.
    bool Compute();
    // The id of the control point the last Compute refused; 0 when it refused none.
    unsigned int GetRefusedId() const { return m_refusedId; }
    // Appends the report to the file at path. False when the file could not be written.
    bool WriteReport(const std::wstring& path) const;

    const CVemoStandpunkt& GetStation() const { return m_station; }
    // Copies the station for the next Compute; the result stays until then.
    void SetStation(const CVemoStandpunkt& station) { m_station = station; }
    const KaVemoOrientation& GetOrientation() const { return m_orientation; }

private:
    CVemoStandpunkt m_station;
    KaVemoOrientation m_orientation;
    KaVemoMathMeasurementList m_measurements;
    unsigned int m_refusedId = 0;
};
