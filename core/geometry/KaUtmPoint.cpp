#include "core/geometry/KaUtmPoint.h"

#include "core/geometry/KaGKSettings.h"
#include "core/geometry/KaGPSPosition.h"
#include "core/util/KaNumberText.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <charconv>
#include <exception>

namespace {

// Digits per coordinate of the MGRS reference: millimetres.
constexpr int kMgrsPrecision = 8;

// Metres of one group of kMgrsPrecision digits; false when the group is not all digits.
bool SquareMetres(const std::string& digits, double* metres)
{
    long long value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < 0)
        return false;
    *metres = static_cast<double>(value) / 1000;
    return true;
}

} // namespace

KaUtmPoint::KaUtmPoint() = default;

KaUtmPoint::KaUtmPoint(const KaGPSPosition& position) { FromGPSPosition(position); }

KaUtmPoint::KaUtmPoint(const KaUtmPoint& other) : m_easting(other.m_easting), m_northing(other.m_northing) {}

KaUtmPoint& KaUtmPoint::operator=(const KaUtmPoint& other) = default;

bool KaUtmPoint::FromGPSPosition(const KaGPSPosition& position)
{
    using namespace GeographicLib;
    const double lat = position.GetLatitude();
    const double lon = position.GetLongitude();
    try {
        int zone = 0;
        bool north = false;
        double x = 0, y = 0;
        UTMUPS::Forward(lat, lon, zone, north, x, y, UTMUPS::STANDARD, false);
        // Latitude or longitude not a number.
        if (zone == UTMUPS::INVALID)
            return false;
        m_zone = zone;
        m_north = north;
        m_easting = x;
        m_northing = y;
        m_altitude = position.GetAltitude();
        m_zoneText = UTMUPS::EncodeZone(zone, north, true);
        m_utmText = m_zoneText + StringPrintfC(" %.3f %.3f %.3f m", m_easting, m_northing, m_altitude);

        MGRS::Forward(zone, north, x, y, kMgrsPrecision, m_mgrsText);
        constexpr std::size_t group = kMgrsPrecision;
        if (m_mgrsText.size() > 2 * group - 1) {
            const std::string tail = m_mgrsText.substr(m_mgrsText.size() - 2 * group);
            double e = 0, n = 0;
            if (SquareMetres(tail.substr(0, group), &e) && SquareMetres(tail.substr(group), &n)) {
                m_mgrsEasting = e;
                m_mgrsNorthing = n;
            }
        }

        const KaGKSettings& gk = KaGKSettings::Get();
        double gkX = 0, gkY = 0;
        TransverseMercator::UTM().Forward(gk.GetCentralMeridian(), lat, lon, gkX, gkY);
        m_gkX = gk.falseEasting + gkX;
        m_gkY = gk.falseNorthing + gkY;
        m_gkText = StringPrintfC("%.3f %.3f %.3f m", m_gkX, m_gkY, m_altitude);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KaUtmPoint::Clear()
{
    m_altitude = 0;
    m_easting = 0;
    m_northing = 0;
}

bool KaUtmPoint::IsPositionInUtmSpace(const KaGPSPosition& position)
{
    const double lat = position.GetLatitude();
    return lat >= -80 && lat <= 84;
}
