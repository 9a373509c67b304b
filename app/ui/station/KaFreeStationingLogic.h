#pragma once
// What the free stationing dialog does, without its window: the rows of control points (activated project
// points and points picked in the CAD drawing), measurements filling them, the computation with its status,
// and taking the result as a new station of the project that the instrument then stands on, oriented.

#include "app/survey/KaVemoMathFreeStation.h"
#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <string>

class CVemoStandpunktList;
class KaPoint;
class KaPointList;
class KaTheodolit;

class KaFreeStationingLogic {
public:
    // Status of Compute beyond the computation's own.
    static constexpr int kNotComputed = -1; // fewer than two used rows: nothing was done

    // None of them is owned; each may be null.
    KaFreeStationingLogic(KaPointList* points, CVemoStandpunktList* stations, KaTheodolit* instrument);

    KaVemoMathFreeStation& Computation() { return m_computation; }
    TKaListHeader<KaVemoMathMeasurement>& Rows() { return m_computation.GetMeasurements(); }

    // Rows for the activated project points, with reflector height r for new ones.
    void SyncWithPoints(double r);
    // A row for a picked point, numbered with the first free number from 10000 in the rows.
    KaVemoMathMeasurement* AddPickedPoint(const KaPoint& point, double r);
    // With Hz, V and distance: the row becomes used with them and r, the rows' observers hear of it, true.
    // False, nothing changed, when one of them is missing.
    bool AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record, double r);

    // kNotComputed with fewer than two used rows; else the computation's status. Status 0 fills the results
    // and the residuals of every row; any other keeps the results as they were.
    int Compute(double instrumentHeight, bool twoD, const DeviceInfo& device);
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    double GetScale() const { return m_scale; }
    double GetOrientationGon() const { return m_orientationGon; }
    // The text id and colour (0xRRGGBB) of a status.
    static std::uint32_t StatusText(int status);
    // The status text, naming the control point a refused computation found at the station.
    std::wstring StatusMessage(int status) const;
    static std::uint32_t StatusColor(int status);

    // Leading blanks removed; valid when not empty and no station of the project has it (any letter case).
    bool CheckName(std::wstring& name) const;
    // Appends the report to logPath (nothing with an empty path), adds the result under name to the project's
    // stations and makes it the instrument's station, then gives it the computed orientation.
    void TakeStation(const std::wstring& name, const std::wstring& logPath);

private:
    KaPointList* m_points;
    CVemoStandpunktList* m_stations;
    KaTheodolit* m_instrument;
    KaVemoMathFreeStation m_computation;
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    double m_scale = 0;
    double m_orientationGon = 0;
};
