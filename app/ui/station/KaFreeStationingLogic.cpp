/*
 * Carries a free stationing from control points to an oriented instrument. Rows come from
 * activated project points or picked points and start unused; AssignMeasurement fills them, and
 * Compute needs at least two used ones. After a successful Compute the results are held here for
 * display, while the station and orientation stay in the computation, from where TakeStation
 * fetches them. TakeStation checks neither status nor name, so the caller has to call Compute and
 * CheckName first.
 */
#include "app/ui/station/KaFreeStationingLogic.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "core/logging/KaDebugOutput.h"
#include "vemotools/CVemoStandpunktList.h"

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace free_stationing_logic {
namespace {

constexpr unsigned kFirstPickedNumber = 10000;

} // namespace
} // namespace free_stationing_logic

KaFreeStationingLogic::KaFreeStationingLogic(KaPointList* points, CVemoStandpunktList* stations,
                                             KaTheodolit* instrument)
    : m_points(points), m_stations(stations), m_instrument(instrument)
{
}

void KaFreeStationingLogic::SyncWithPoints(double r)
{
    if (m_points)
        KaControlPointRows::Sync(Rows(), *m_points, r, true);
}

// The row starts unused with zero readings and does not count for Compute until a measurement is
// assigned.
KaVemoMathMeasurement* KaFreeStationingLogic::AddPickedPoint(const KaPoint& point, double r)
{
    return m_computation.AddMeasurement(false, point.x, point.y, point.z, 0, 0, 0, r,
                                        Rows().GetFreeId(free_stationing_logic::kFirstPickedNumber));
}

bool KaFreeStationingLogic::AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record, double r)
{
    using namespace KaControlPointRows;
    // All three readings are checked before the first write, so a partial record cannot leave a
    // half-filled row.
    if (!Has(record, FlagHz | FlagV | FlagDistance))
        return false;
    row.SetUsed(true);
    row.SetV(record.v);
    row.SetHz(record.hz);
    row.SetSlopeDistance(record.slopeDistance);
    row.SetReflectorHeight(r);
    // Observers are told last, so they see the row with all its new values.
    Rows().NotifyChanged(&row, nullptr);
    return true;
}

int KaFreeStationingLogic::Compute(double instrumentHeight, bool twoD, const DeviceInfo& device)
{
    if (KaControlPointRows::UsedCount(Rows()) < 2)
        return kNotComputed;
    // Offset, height and dimension are inputs of the computation and have to be set before it
    // runs.
    m_computation.SetParallelOffset(device.parallelOffset);
    m_computation.SetInstrumentHeight(instrumentHeight);
    m_computation.SetTwoDimensional(twoD);
    const int status = m_computation.Compute();
    if (status == KaVemoMathFreeStation::kComputed) {
        const CVemoStandpunkt& station = m_computation.GetStation();
        m_x = station.GetX();
        m_y = station.GetY();
        m_z = station.GetZ();
        m_scale = m_computation.GetOrientation().GetScale();
        m_orientationGon = m_computation.GetOrientation().GetAngle() * kGonPerRadian;
        // Residuals are worked out only after success, since they refer to the station just found.
        m_computation.ComputeResiduals(device);
    }
    return status;
}

std::uint32_t KaFreeStationingLogic::StatusText(int status)
{
    switch (status) {
    case KaVemoMathFreeStation::kComputed: return kStrComputedFs;
    case KaVemoMathFreeStation::kTooFewMeasurements: return kStrTooFewFs;
    case KaVemoMathFreeStation::kDegenerate: return kStrUnusableMeasurements;
    default: return kStrUnknownErrorFs;
    }
}

std::wstring KaFreeStationingLogic::StatusMessage(int status) const
{
    // This status has its own text with places for the point number and the shortest permitted
    // sight, so StatusText does not list it.
    if (status == KaVemoMathFreeStation::kSightTooShort)
        return StringPrintfC(KaVemoString(kStrSightAtStation).c_str(), m_computation.GetRefusedId(),
                             kShortestSightMetres);
    return KaVemoString(StatusText(status));
}

std::uint32_t KaFreeStationingLogic::StatusColor(int status)
{
    return status == KaVemoMathFreeStation::kComputed ? 0x006400 : 0x640000;
}

bool KaFreeStationingLogic::CheckName(std::wstring& name) const
{
    // For a name of blanks only the search gives npos, and erase then clears the whole string. "
    // P1 " becomes "P1 ": trailing blanks stay. The caller's string is changed even when the
    // result is false.
    name.erase(0, name.find_first_not_of(L" \t"));
    if (name.find_first_not_of(L" \t") == std::wstring::npos)
        return false;
    return !m_stations || !m_stations->Find(name, false);
}

void KaFreeStationingLogic::TakeStation(const std::wstring& name, const std::wstring& logPath)
{
    // Works on a copy, so the name is given to the new station and not to the one inside the
    // computation.
    CVemoStandpunkt station(m_computation.GetStation());
    // A failed report is only logged; the station is taken all the same.
    if (!logPath.empty() && !m_computation.WriteReport(logPath, wstring2string(name)))
        dbgprintf("free stationing: report not written to %s\n", wstring2string(logPath).c_str());
    station.SetName(name);
    if (m_stations)
        m_stations->Add(station);
    if (m_instrument) {
        // The station has to come before the orientation, because setting a station makes the
        // instrument's orientation invalid.
        m_instrument->SetStation(station);
        m_instrument->SetOrientation(m_computation.GetOrientation());
    }
}
