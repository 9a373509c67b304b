/*
 * Finds the angle between the instrument's horizontal readings and the coordinate system, and
 * reports it. Compute first collects one angle for each used measurement and may refuse there;
 * only afterwards does it write residuals and the orientation, so a refusal leaves the earlier
 * result whole. The measurement list ties the methods together: callers fill it, Compute stores
 * residuals in its elements and WriteReport reads them. WriteReport computes nothing itself, so
 * Compute has to run after the last change and before it.
 */
#include "app/survey/KaVemoMathStationOrientation.h"

#include "app/survey/KaVemoLogStream.h"
#include "app/survey/KaVemoMathAngles.h"
#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace vemo_math_station_orientation {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Decimals of the report's numbers: metres to the millimetre, gon as the instruments give them, the residual
// in milligon to the tenth.
constexpr int kMetreDecimals = 3;
constexpr int kGonDecimals = 4;
constexpr int kResidualDecimals = 1;

} // namespace
} // namespace vemo_math_station_orientation

KaVemoMathStationOrientation::KaVemoMathStationOrientation(const CVemoStandpunkt& station) : m_station(station) {}

KaVemoMathStationOrientation::~KaVemoMathStationOrientation() = default;

KaVemoMathMeasurement* KaVemoMathStationOrientation::AddMeasurement(bool used, double x, double y, double hz,
                                                                    unsigned int id)
{
    return m_measurements.Add(KaVemoMathMeasurement(used, x, y, 0, hz, 0, 0, 0, id));
}

std::unique_ptr<KaVemoMathMeasurement> KaVemoMathStationOrientation::RemoveMeasurement(
    KaVemoMathMeasurement* measurement)
{
    return m_measurements.Remove(measurement);
}

KaVemoMathMeasurement* KaVemoMathStationOrientation::FindMeasurement(unsigned int id) const
{
    return m_measurements.Find(id);
}

bool KaVemoMathStationOrientation::Compute()
{
    using namespace vemo_math_station_orientation;
    // Cleared first, so that the id of an earlier refusal does not outlive a successful run.
    m_refusedId = 0;
    std::vector<KaVemoMathMeasurement*> used;
    std::vector<double> angles;
    for (KaVemoMathMeasurement* m = m_measurements.First(); m; m = m->Next()) {
        // IsUsable would not do here: AddMeasurement leaves the slope distance at 0, and an
        // orientation needs directions only.
        if (!m->IsUsed())
            continue;
        // Negated, so that a coordinate that is no number is refused too.
        if (!(std::hypot(m->GetX() - m_station.GetX(), m->GetY() - m_station.GetY()) >= kShortestSightMetres)) {
            m_refusedId = m->GetId();
            return false;
        }
        const double t = NormalizeAngle(
            std::atan2(m->GetY() - m_station.GetY(), m->GetX() - m_station.GetX()) - m->GetHz());
        // Each angle taken within half a turn of the first, so that the mean does not straddle 0 and 2π.
        angles.push_back(angles.empty() ? t : angles.front() + std::remainder(t - angles.front(), kTurn));
        used.push_back(m);
    }
    // Counts as success and keeps the division by n below away from 0.
    if (used.empty())
        return true;

    const double n = static_cast<double>(used.size());
    double mean = 0;
    for (double t : angles)
        mean += t;
    // Angles 0.1 and 6.2 were stored as 0.1 and about -0.083, so their mean is about 0.008 and not
    // 3.15.
    mean /= n;

    double sumSquares = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const double v = angles[i] - mean;
        // Positive when this measurement alone would give a larger orientation than the mean.
        used[i]->SetResiduals(v * kGonPerRadian, 0, 0);
        sumSquares += v * v;
    }
    // Deviation of the mean, not of a single reading. Two angles 0.002 apart give residuals of
    // ±0.001, a sum of 0.000002 and a result of 0.001. A single angle would divide 0 by 0.
    const double stdDev = used.size() >= 2 ? std::sqrt(sumSquares / ((n - 1) * n)) : 0;
    // Values taken around the first angle can leave the range of one turn, so the mean is
    // normalized again.
    m_orientation = KaVemoOrientation(NormalizeAngle(mean), 1.0, stdDev, true);
    return true;
}

bool KaVemoMathStationOrientation::WriteReport(const std::wstring& path) const
{
    using namespace vemo_math_station_orientation;
    KaVemoLogStream log;
    log.OpenMeasurementLog(path);
    if (!log.good())
        return false;
    log.WriteLogHeader("Standpunktorientierung");
    log.WriteEndOfLine();
    log.WriteLogComment(wstring2string(m_station.GetName()).c_str());
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    log.WriteReportPosition(m_station.GetX(), m_station.GetY(), m_station.GetZ());
    log << " h: " << KaVemoLogStream::FixedText(m_station.GetInstrumentHeight(), kMetreDecimals);
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    log.WriteReportOrientation(m_orientation.GetAngle());

    log.WriteEndOfLine();
    log.WriteReportHead({"x [m]", "y [m]", "H [gon]", "H Refl [m]", "dx [mm]"});
    for (const KaVemoMathMeasurement* m = m_measurements.First(); m; m = m->NextConst()) {
        // Rows of unused measurements are left out: the orientation does not rest on them, and
        // their residuals may stem from an earlier Compute.
        if (m->IsUsed())
            log.WriteReportRow(m->GetId(), {{m->GetX(), kMetreDecimals},
                                            {m->GetY(), kMetreDecimals},
                                            {KaShownGon(HzToReadingGon(m->GetHz()), kGonDecimals), kGonDecimals},
                                            {m->GetReflectorHeight(), kMetreDecimals},
                                            {m->GetDX() * 1000, kResidualDecimals}});
    }
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    // Asked again at the end, since a file that opened can still fail while being written.
    return log.good();
}
