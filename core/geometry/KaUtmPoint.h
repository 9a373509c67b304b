#pragma once
// The projected forms of a satellite position: UTM (UPS near the poles) with its zone, the MGRS
// reference and Gauss-Krüger coordinates of the process-wide settings (KaGKSettings), all in metres,
// and their texts.

#include "core/KasoExport.h"

#include <string>

class KaGPSPosition;

class KASO_API KaUtmPoint {
public:
    // Empty texts and zeros.
    KaUtmPoint();
    // Runs FromGPSPosition.
    explicit KaUtmPoint(const KaGPSPosition& position);
    // A record in the default state with only the easting and northing of other.
    KaUtmPoint(const KaUtmPoint& other);
    // Copies every field.
    KaUtmPoint& operator=(const KaUtmPoint& other);

    // Projects latitude and longitude of the position (its validity is not looked at); false when the
    // projection rejects them (fields set before that stay).
    bool FromGPSPosition(const KaGPSPosition& position);
    // Altitude, easting and northing 0; the rest stays.
    void Clear();
    // −80 ≤ latitude ≤ 84.
    static bool IsPositionInUtmSpace(const KaGPSPosition& position);

    // "33n": zone and hemisphere letter.
    const std::string& GetZoneText() const { return m_zoneText; }
    // The zone text, then " easting northing altitude m" with three decimals.
    const std::string& GetUtmText() const { return m_utmText; }
    // The MGRS reference with eight digits per coordinate (millimetres).
    const std::string& GetMgrsText() const { return m_mgrsText; }
    double GetAltitude() const { return m_altitude; }
    double GetEasting() const { return m_easting; }
    double GetNorthing() const { return m_northing; }
    // 1 ... 60, 0 for UPS.
    int GetZone() const { return m_zone; }
    bool IsNorth() const { return m_north; }
    // Easting and northing within the 100 km square of the MGRS reference.
    double GetMgrsEasting() const { return m_mgrsEasting; }
    double GetMgrsNorthing() const { return m_mgrsNorthing; }
    // Gauss-Krüger x (east) and y (north) with the false easting and northing.
    double GetGKX() const { return m_gkX; }
    double GetGKY() const { return m_gkY; }
    // "x y altitude m" with three decimals.
    const std::string& GetGKText() const { return m_gkText; }

private:
    std::string m_zoneText;
    std::string m_utmText;
    std::string m_mgrsText;
    double m_altitude = 0;
    double m_easting = 0;
    double m_northing = 0;
    int m_zone = 0;
    bool m_north = false;
    double m_mgrsEasting = 0;
    double m_mgrsNorthing = 0;
    double m_gkX = 0;
    double m_gkY = 0;
    std::string m_gkText;
};
