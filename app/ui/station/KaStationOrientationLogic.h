#pragma once
// What the station orientation dialog does, without its window: the rows of control points, directions
// filling them, the orientation computation, changes of the instrument height and giving the instrument the
// result. The station is held by identity: once it leaves the project's station list the logic is dead and
// changes nothing.

#include "app/survey/KaVemoMathStationOrientation.h"
#include "app/ui/station/KaStationRef.h"
#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <string>

class CVemoStandpunktList;
class KaPoint;
class KaPointList;
class KaTheodolit;

class KaStationOrientationLogic {
public:
    static constexpr int kNotComputed = -1; // no used row
    static constexpr int kComputed = 0;
    static constexpr int kTooFew = 1;
    static constexpr int kSightTooShort = 2; // a control point at the station, named by GetRefusedId

    // station is an element of stations; none of them is owned. The computation starts with the instrument's
    // current station (the one set by the opener).
    KaStationOrientationLogic(KaPointList* points, CVemoStandpunktList* stations, CVemoStandpunkt* station,
                              KaTheodolit* instrument);

    KaVemoMathStationOrientation& Computation() { return m_computation; }
    TKaListHeader<KaVemoMathMeasurement>& Rows() { return m_computation.GetMeasurements(); }
    // The station, null once it left the project's list.
    CVemoStandpunkt* GetStation() const { return m_station.Get(); }
    // Called once when the station leaves the list.
    void SetOnStationLost(std::function<void()> onLost) { m_station.SetOnLost(std::move(onLost)); }

    void SyncWithPoints();
    // A row for a picked point, numbered with the first free number from 10000 among the project's points.
    KaVemoMathMeasurement* AddPickedPoint(const KaPoint& point);
    // With Hz: the row becomes used with it, the rows' observers hear of it, true. False without Hz.
    bool AssignDirection(KaVemoMathMeasurement& row, const MeasurementRecord& record);

    // kNotComputed without a used row; else kComputed (results set), kTooFew or kSightTooShort (the
    // previous results stay).
    int Compute();
    unsigned int GetRefusedId() const { return m_computation.GetRefusedId(); }
    // The status text, naming the refused control point.
    std::wstring StatusMessage(int status) const;
    double GetOrientationGon() const { return m_orientationGon; }
    double GetStdDev() const { return m_stdDev; }
    static std::uint32_t StatusText(int status);
    static std::uint32_t StatusColor(int status);

    // Writes the height (metres) into the station, makes it the instrument's station again (which makes
    // its orientation invalid), tells the station list and takes it into the computation. False when the
    // station is gone.
    bool SetInstrumentHeight(double height);
    // Gives the instrument the computed orientation and appends the report to logPath (nothing for an empty
    // path). False, nothing done, when the station is gone or no orientation was computed.
    bool TakeOrientation(const std::wstring& logPath);

private:
    KaPointList* m_points;
    CVemoStandpunktList* m_stations;
    KaTheodolit* m_instrument;
    KaStationRef m_station;
    KaVemoMathStationOrientation m_computation;
    double m_orientationGon = 0;
    double m_stdDev = 0;
};
