/*
 * Finds the orientation of an instrument on a known station from directions to control points.
 * Rows are filled by AssignDirection, Compute turns the used ones into an orientation, and
 * TakeOrientation passes it to the instrument. Station, instrument, station list and computation
 * have to agree on the instrument height, which is why SetInstrumentHeight updates them together.
 * Both functions that change the instrument first check that the station still exists.
 */
#include "app/ui/station/KaStationOrientationLogic.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/geometry/KaUnit.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "vemotools/CVemoStandpunktList.h"

namespace {

constexpr unsigned kFirstPicked = 10000;

// The instrument's station wins over the one passed in; with neither, the computation starts from
// a default station.
CVemoStandpunkt StartStation(KaTheodolit* instrument, CVemoStandpunkt* station)
{
    if (instrument)
        return instrument->GetStation();
    return station ? *station : CVemoStandpunkt();
}

} // namespace

KaStationOrientationLogic::KaStationOrientationLogic(KaPointList* points, CVemoStandpunktList* stations,
                                                     CVemoStandpunkt* station, KaTheodolit* instrument)
    : m_points(points)
    , m_stations(stations)
    , m_instrument(instrument)
    , m_station(stations, station)
    , m_computation(StartStation(instrument, station))
{
}

void KaStationOrientationLogic::SyncWithPoints()
{
    // Height plays no part in a direction, so the rows get Z 0 and reflector height 0.
    if (m_points)
        KaControlPointRows::Sync(Rows(), *m_points, 0, false);
}

KaVemoMathMeasurement* KaStationOrientationLogic::AddPickedPoint(const KaPoint& point)
{
    const unsigned number = m_points ? m_points->GetFreeId(kFirstPicked) : Rows().GetFreeId(kFirstPicked);
    return m_computation.AddMeasurement(false, point.x, point.y, 0, number);
}

bool KaStationOrientationLogic::AssignDirection(KaVemoMathMeasurement& row, const MeasurementRecord& record)
{
    if (!KaControlPointRows::Has(record, KaControlPointRows::FlagHz))
        return false;
    row.SetUsed(true);
    row.SetHz(record.hz);
    Rows().NotifyChanged(&row, nullptr);
    return true;
}

int KaStationOrientationLogic::Compute()
{
    // A single used row is enough to go on, unlike free stationing, which asks for two.
    if (KaControlPointRows::UsedCount(Rows()) == 0)
        return kNotComputed;
    if (!m_computation.Compute())
        return kSightTooShort;
    const KaVemoOrientation& orientation = m_computation.GetOrientation();
    // Compute may succeed and still leave no valid orientation, so validity is tested separately.
    // The stored results are written only after both tests, so a failure keeps the previous ones.
    if (!orientation.IsValid())
        return kTooFew;
    m_orientationGon = orientation.GetAngle() * kGonPerRadian;
    m_stdDev = orientation.GetStdDev();
    return kComputed;
}

std::uint32_t KaStationOrientationLogic::StatusText(int status)
{
    switch (status) {
    case kComputed: return kStrComputedOr;
    case kTooFew: return kStrTooFewOr;
    // Also reached with kNotComputed; kSightTooShort gets its own text in StatusMessage.
    default: return kStrUnknownErrorOr;
    }
}

std::wstring KaStationOrientationLogic::StatusMessage(int status) const
{
    if (status == kSightTooShort)
        return StringPrintfC(KaVemoString(kStrSightAtStation).c_str(), GetRefusedId(), kShortestSightMetres);
    return KaVemoString(StatusText(status));
}

std::uint32_t KaStationOrientationLogic::StatusColor(int status)
{
    return status == kComputed ? 0x00C800 : 0xC80000;
}

bool KaStationOrientationLogic::SetInstrumentHeight(double height)
{
    // Get gives null once the station has left the project's list, so nothing is written through a
    // stale pointer.
    CVemoStandpunkt* station = m_station.Get();
    if (!station)
        return false;
    station->SetInstrumentHeight(height);
    m_station.Remember();
    // This makes the instrument's orientation invalid, so TakeOrientation has to follow before the
    // instrument is oriented again.
    if (m_instrument)
        m_instrument->SetStation(*station);
    if (m_stations)
        m_stations->NotifyChanged(station, nullptr);
    // The computation takes the station last, from the instrument if there is one, the same source
    // as in the constructor.
    m_computation.SetStation(m_instrument ? m_instrument->GetStation() : *station);
    return true;
}

bool KaStationOrientationLogic::TakeOrientation(const std::wstring& logPath)
{
    // Both conditions are tested before anything is changed, so false means that neither
    // instrument nor report was touched.
    if (!m_station.Get() || !m_computation.GetOrientation().IsValid())
        return false;
    if (m_instrument)
        m_instrument->SetOrientation(m_computation.GetOrientation());
    // The instrument already has its orientation at this point; a report that cannot be written is
    // logged and the result is still true.
    if (!logPath.empty() && !m_computation.WriteReport(logPath))
        dbgprintf("station orientation: report not written to %s\n", wstring2string(logPath).c_str());
    return true;
}
