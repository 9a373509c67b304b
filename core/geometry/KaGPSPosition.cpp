#include "core/geometry/KaGPSPosition.h"

#include "core/geometry/KaGKSettings.h"
#include "core/geometry/KaUtmPoint.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"

#include <cmath>
#include <utility>

namespace {

int& DatumModeValue()
{
    static int mode = KaGPSPosition::DatumUTM;
    return mode;
}

} // namespace

void KaGPSPosition::SetLatitude(double degrees)
{
    m_latitude = degrees;
    m_valid = true;
}

void KaGPSPosition::SetLongitude(double degrees)
{
    m_longitude = degrees;
    m_valid = true;
}

void KaGPSPosition::SetAltitude(double metres)
{
    m_altitude = metres;
    m_valid = true;
}

void KaGPSPosition::Clear()
{
    m_valid = false;
    m_latitude = m_longitude = m_altitude = 0;
}

bool KaGPSPosition::IsValid() const
{
    if (!m_valid)
        return false;
    if (m_xyz)
        return true;
    return m_latitude != 0 && m_longitude != 0 && m_altitude != 0 && std::fabs(m_latitude) <= 90
           && std::fabs(m_longitude) <= 180;
}

int KaGPSPosition::Compare(const KaGPSPosition& other) const
{
    if (!IsValid() || !other.IsValid())
        return 0;
    const double d = m_latitude - other.m_latitude;
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

void KaGPSPosition::SwapLatLong() { std::swap(m_latitude, m_longitude); }

bool KaGPSPosition::GetAsDMS(int& d1, int& m1, double& s1, int& d2, int& m2, double& s2) const
{
    if (!IsValid())
        return false;
    const DegMinSec lat(m_latitude), lon(m_longitude);
    d1 = lat.degrees, m1 = lat.minutes, s1 = lat.seconds;
    d2 = lon.degrees, m2 = lon.minutes, s2 = lon.seconds;
    return true;
}

std::wstring KaGPSPosition::GetAsDMS() const
{
    if (!IsValid())
        return L" - ";
    return DegMinSec::Text(m_latitude) + L"    " + DegMinSec::Text(m_longitude) + StringPrintfC(L"   %.2fm", m_altitude);
}

int KaGPSPosition::GetDatumMode() { return DatumModeValue(); }

void KaGPSPosition::SetDatumMode(int mode) { DatumModeValue() = mode; }

void KaGPSPosition::PutRaw(KaPoint& point) const
{
    point.x = m_latitude;
    point.y = m_longitude;
    point.z = m_altitude;
}

bool KaGPSPosition::Fill(int mode, KaPoint& point, bool named) const
{
    if (mode == DatumGPS) {
        PutRaw(point);
        if (named)
            point.SetName(L"GPS");
        return true;
    }
    if (mode < DatumGPS || mode > DatumUTM7)
        return false;
    const bool swapped = mode >= DatumUTMSwapped && mode <= DatumGaussKruegerSwapped;
    const int kind = swapped ? mode - 3 : mode == DatumUTM7 ? DatumUTM : mode;
    if (kind == DatumGaussKrueger && !KaGKSettings::Get().enabled)
        return false;
    KaGPSPosition source(*this);
    if (swapped)
        source.SwapLatLong();
    KaUtmPoint utm;
    if (!utm.FromGPSPosition(source))
        return false;
    const std::string* name = nullptr;
    switch (kind) {
    case DatumUTM:
        point.x = utm.GetEasting();
        point.y = utm.GetNorthing();
        name = &utm.GetUtmText();
        break;
    case DatumMGRS:
        point.x = utm.GetMgrsEasting();
        point.y = utm.GetMgrsNorthing();
        name = &utm.GetMgrsText();
        break;
    default:
        point.x = utm.GetGKX();
        point.y = utm.GetGKY();
        name = &utm.GetGKText();
        break;
    }
    point.z = utm.GetAltitude();
    if (named || swapped)
        point.SetName(string2wstring(*name));
    return true;
}

bool KaGPSPosition::GetAsKaPoint(KaPoint& point) const
{
    if (!IsValid())
        return false;
    if (m_xyz) {
        PutRaw(point);
        return true;
    }
    const int mode = GetDatumMode();
    return Fill(mode, point, true) && mode != DatumGPS;
}

KaPoint KaGPSPosition::GetAsKaPoint(DatumMode mode) const
{
    KaPoint point;
    if (!IsValid())
        return point;
    if (m_xyz)
        PutRaw(point);
    else
        Fill(mode, point, false);
    return point;
}
