#pragma once
// Free stationing: the position and orientation of an instrument set up over an unknown point, from its
// measurements to control points (a 2D similarity fit of the instrument's local system onto the control
// points, with the height as a mean), the residuals against the result and the report. Lengths in metres,
// angles in radian.

#include "app/instrument/KaVemoOrientation.h"
#include "app/survey/KaVemoMathMeasurementList.h"
#include "drivers/common/VemoApi.h"
#include "vemotools/CVemoStandpunkt.h"

#include <memory>
#include <string>

class KaVemoMathFreeStation {
public:
    // Results of Compute.
    enum Status : int {
        kComputed = 0,
        kTooFewMeasurements = 1, // fewer than two usable measurements
        kDegenerate = 2,         // the local points coincide, or the fit has no scale
        kSightTooShort = 3,      // a sighting shorter than kShortestSightMetres: GetRefusedId names it
    };

    // No measurements, an invalid orientation, instrument height and parallel offset 0, 3D.
    KaVemoMathFreeStation();
    ~KaVemoMathFreeStation();
    KaVemoMathFreeStation(const KaVemoMathFreeStation&) = delete;
    KaVemoMathFreeStation& operator=(const KaVemoMathFreeStation&) = delete;

    // Appends a new measurement with these values and returns it; the list owns it.
    KaVemoMathMeasurement* AddMeasurement(bool used, double x, double y, double z, double hz, double v, double d,
                                          double r, unsigned int id);
    // Takes the measurement out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<KaVemoMathMeasurement> RemoveMeasurement(KaVemoMathMeasurement* measurement);
    // The first measurement with that id, or null.
    KaVemoMathMeasurement* FindMeasurement(unsigned int id) const;
    TKaListHeader<KaVemoMathMeasurement>& GetMeasurements() { return m_measurements; }
    const TKaListHeader<KaVemoMathMeasurement>& GetMeasurements() const { return m_measurements; }

    // Fits the station to the usable measurements (used and d > 0); the measurements do not change. Only
    // kComputed replaces the result station (empty name) and orientation (scale of the fit, deviation 0).
    int Compute();
    // The id of the control point the last Compute refused as too close; 0 when it refused none.
    unsigned int GetRefusedId() const { return m_refusedId; }
    // Residuals (control minus computed point) of every usable measurement against the result, computed
    // with the device's parallel offset and without the fitted scale; the others keep theirs.
    void ComputeResiduals(const DeviceInfo& device);
    // Appends the report to the file at path; comment (UTF-8) names the station. False when the file
    // could not be written.
    bool WriteReport(const std::wstring& path, const std::string& comment) const;

    void SetInstrumentHeight(double ih) { m_ih = ih; }
    double GetInstrumentHeight() const { return m_ih; }
    void SetParallelOffset(double e) { m_e = e; }
    double GetParallelOffset() const { return m_e; }
    // Without height: the station's Z is 0 and the report has no dz column.
    void SetTwoDimensional(bool twoD) { m_twoD = twoD; }
    bool IsTwoDimensional() const { return m_twoD; }

    const CVemoStandpunkt& GetStation() const { return m_station; }
    const KaVemoOrientation& GetOrientation() const { return m_orientation; }

private:
    CVemoStandpunkt m_station;
    KaVemoOrientation m_orientation;
    double m_ih = 0;
    double m_e = 0;
    bool m_twoD = false;
    KaVemoMathMeasurementList m_measurements;
    unsigned int m_refusedId = 0;
};
