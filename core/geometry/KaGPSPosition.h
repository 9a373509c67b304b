#pragma once
// A satellite position, latitude and longitude in degrees and altitude in metres (or plain X, Y, Z in
// XYZ mode), turned into a point in the coordinate kind of the process-wide datum mode.
//
// The datum mode is process-wide and not guarded: set it from one thread at a time.

#include "core/KasoExport.h"
#include "core/geometry/DegMinSec.h"

#include <string>

class KaPoint;

class KASO_API KaGPSPosition {
public:
    // Coordinate kinds of GetAsKaPoint: point x, y, z and, in the bool form, its name.
    enum DatumMode : int {
        DatumGPS = 0,              // latitude, longitude, altitude; "GPS"
        DatumUTM = 1,              // UTM easting, northing, altitude; the UTM text
        DatumMGRS = 2,             // easting and northing within the MGRS square, altitude; the MGRS text
        DatumGaussKrueger = 3,     // Gauss-Krüger x, y, altitude, when enabled; the Gauss-Krüger text
        DatumUTMSwapped = 4,       // 1 to 3 with latitude and longitude exchanged, named in both forms
        DatumMGRSSwapped = 5,
        DatumGaussKruegerSwapped = 6,
        DatumUTM7 = 7,             // as 1
    };

    // Not valid, not XYZ mode, all 0.
    KaGPSPosition() = default;

    // Each sets the value and marks the position valid.
    void SetLatitude(double degrees);
    void SetLongitude(double degrees);
    void SetAltitude(double metres);
    double GetLatitude() const { return m_latitude; }
    double GetLongitude() const { return m_longitude; }
    double GetAltitude() const { return m_altitude; }
    void SetModeXYZ(bool xyz) { m_xyz = xyz; }
    bool IsModeXYZ() const { return m_xyz; }

    // Not valid, the values 0; the XYZ mode stays.
    void Clear();
    // Marked valid, and in XYZ mode any values; otherwise latitude, longitude and altitude all non-zero,
    // |latitude| ≤ 90 and |longitude| ≤ 180.
    bool IsValid() const;
    // 0 when either is invalid; else the sign of latitude − other latitude.
    int Compare(const KaGPSPosition& other) const;
    void SwapLatLong();

    // Latitude and longitude split; false, unchanged, when invalid.
    bool GetAsDMS(int& d1, int& m1, double& s1, int& d2, int& m2, double& s2) const;
    // "d° m' s.sss\"    d° m' s.sss\"   a.aam" of latitude, longitude and altitude; " - " when invalid.
    std::wstring GetAsDMS() const;

    static int GetDatumMode();
    static void SetDatumMode(int mode);

    // The point of the datum mode (x, y, z = latitude, longitude, altitude in XYZ mode). True for modes 1,
    // 2, 4, 5, 7 and the Gauss-Krüger modes 3 and 6 when Gauss-Krüger is enabled; false, the point
    // unchanged, when invalid, for the disabled Gauss-Krüger modes, modes above 7 and a position the
    // projection rejects; mode 0 fills the point and gives false.
    bool GetAsKaPoint(KaPoint& point) const;
    // A new point with id 0 of the given mode, named only for modes 4 to 6; zero where the bool form
    // gives false (mode 0 excepted).
    KaPoint GetAsKaPoint(DatumMode mode) const;

private:
    // x, y, z = latitude, longitude, altitude.
    void PutRaw(KaPoint& point) const;
    // Fills point by mode, named or not; false, point unchanged, when the mode gives no coordinates.
    bool Fill(int mode, KaPoint& point, bool named) const;

    bool m_valid = false;
    bool m_xyz = false;
    double m_latitude = 0;
    double m_longitude = 0;
    double m_altitude = 0;
};
