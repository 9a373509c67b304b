/*
 * Computes an instrument's position and orientation from sightings to known points, in a closed
 * form without iteration. Compute reduces each usable measurement to plane coordinates around the
 * instrument, fits rotation, scale and shift by least squares and takes the height as a separate
 * mean. Instrument height, parallel offset and the 2D switch must be set before it.
 * ComputeResiduals then compares the control points with the stored result, and WriteReport prints
 * that result and the residuals the measurements hold, so the three are called in this order.
 */
#include "app/survey/KaVemoMathFreeStation.h"

#include "app/survey/KaVemoLogStream.h"
#include "app/survey/KaVemoMathAngles.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace vemo_math_free_station {
namespace {

constexpr double kPi = std::numbers::pi;
// Below these the fit has no extent or no scale.
constexpr double kMinSpread = 1e-9;
constexpr double kMinScale = 1e-9;
// As wide as a scale with one digit before the point: 1.000000 has 8 characters.
constexpr int kScaleColumn = 8;
// Decimals of the report's numbers: metres to the millimetre, distances and gon as the instruments give them,
// residuals in millimetres to the tenth, the scale to a part in a million.
constexpr int kMetreDecimals = 3;
constexpr int kDistanceDecimals = 4;
constexpr int kGonDecimals = 4;
constexpr int kResidualDecimals = 1;
constexpr int kScaleDecimals = 6;

// A usable measurement reduced to the instrument's horizontal system.
struct LocalPoint {
    double controlX;
    double controlY;
    double controlZ;
    // Plane coordinates with the instrument at the origin and the x axis along hz = 0.
    double x;
    double y;
    double dh; // height of the target above the tilting axis
    double r;
};

} // namespace
} // namespace vemo_math_free_station

KaVemoMathFreeStation::KaVemoMathFreeStation() = default;

KaVemoMathFreeStation::~KaVemoMathFreeStation() = default;

KaVemoMathMeasurement* KaVemoMathFreeStation::AddMeasurement(bool used, double x, double y, double z, double hz,
                                                             double v, double d, double r, unsigned int id)
{
    return m_measurements.Add(KaVemoMathMeasurement(used, x, y, z, hz, v, d, r, id));
}

std::unique_ptr<KaVemoMathMeasurement> KaVemoMathFreeStation::RemoveMeasurement(KaVemoMathMeasurement* measurement)
{
    return m_measurements.Remove(measurement);
}

KaVemoMathMeasurement* KaVemoMathFreeStation::FindMeasurement(unsigned int id) const
{
    return m_measurements.Find(id);
}

int KaVemoMathFreeStation::Compute()
{
    using namespace vemo_math_free_station;
    // Cleared first, so an id from an earlier call does not outlive a run that ends with another
    // status.
    m_refusedId = 0;
    std::vector<LocalPoint> points;
    for (const KaVemoMathMeasurement* m = m_measurements.First(); m; m = m->NextConst()) {
        if (!m->IsUsable())
            continue;
        const double sinV = std::sin(m->GetV());
        const double cosV = std::cos(m->GetV());
        // The offset m_e stands at right angles to the line of sight in the vertical plane, so it
        // enters both the distance and the height. With d = 10, v = π/2 and m_e = 0.05, hd is 10
        // and the height above the tilting axis is 0.05.
        const double hd = m->GetSlopeDistance() * sinV - m_e * cosV;
        // A control point at the station gives no direction; negated, so that no number is refused too.
        if (!(std::fabs(hd) >= kShortestSightMetres)) {
            // One short sight ends the whole computation instead of being left out, and the
            // earlier station and orientation stay in place.
            m_refusedId = m->GetId();
            return kSightTooShort;
        }
        points.push_back({m->GetX(), m->GetY(), m->GetZ(), hd * std::cos(m->GetHz()), hd * std::sin(m->GetHz()),
                          m->GetSlopeDistance() * cosV + m_e * sinV, m->GetReflectorHeight()});
    }
    const double n = static_cast<double>(points.size());
    // Two points give four equations for the four unknowns: two shifts, rotation and scale. The
    // test also keeps the means below from dividing by zero.
    if (points.size() < 2)
        return kTooFewMeasurements;

    // Taking coordinates relative to their means removes the shift from the fit, so rotation and
    // scale can be solved on their own.
    double meanX = 0, meanY = 0, meanx = 0, meany = 0;
    for (const LocalPoint& p : points) {
        meanX += p.controlX;
        meanY += p.controlY;
        meanx += p.x;
        meany += p.y;
    }
    meanX /= n;
    meanY /= n;
    meanx /= n;
    meany /= n;

    double q = 0, sumxY = 0, sumyX = 0, sumxX = 0, sumyY = 0;
    for (const LocalPoint& p : points) {
        const double cX = p.controlX - meanX;
        const double cY = p.controlY - meanY;
        const double cx = p.x - meanx;
        const double cy = p.y - meany;
        q += cx * cx + cy * cy;
        sumxY += cx * cY;
        sumyX += cy * cX;
        sumxX += cx * cX;
        sumyY += cy * cY;
    }
    // Negated comparisons, so that readings that are not numbers count as degenerate.
    if (!(std::fabs(q) >= kMinSpread))
        return kDegenerate;
    // Least-squares solution of X = o·x − a·y + tX and Y = a·x + o·y + tY. Local points (0,0) and
    // (10,0) with controls (0,0) and (0,10) give q = 50 and sumxY = 50, the other sums 0, so a = 1
    // and o = 0: a quarter turn with scale 1.
    const double a = (sumxY - sumyX) / q;
    const double o = (sumxX + sumyY) / q;
    // Is 0 when the control points coincide although the local points do not; a and o are then
    // both 0 and define no direction.
    const double scale = std::hypot(a, o);
    if (!(scale >= kMinScale))
        return kDegenerate;

    // The rotation atan2(a, o) in (0, 2π]: no rotation gives 2π.
    double phi = 5 * kPi / 2 - std::atan2(o, a);
    // One subtraction is enough, as phi starts between 3π/2 and 7π/2. The quarter turn above
    // starts at 5π/2 and ends at π/2, while exactly 2π is kept.
    if (phi > 2 * kPi)
        phi -= 2 * kPi;
    if (phi < 0)
        phi += 2 * kPi;

    // Each point gives its own height of the tilting axis, and the mean less m_ih is the station's
    // height. Control height 100, dh −0.5 and reflector height 1.5 give 102; with m_ih = 1.6 the
    // station lies at 100.4. The fitted scale is not applied to heights.
    double z0 = 0;
    if (!m_twoD) {
        for (const LocalPoint& p : points)
            z0 += p.controlZ - p.dh + p.r;
        z0 = z0 / n - m_ih;
    }
    // The position is where the fit puts the local origin, that is the instrument: the control
    // mean less the rotated and scaled local mean.
    m_station = CVemoStandpunkt(L"", meanX - o * meanx + a * meany, meanY - a * meanx - o * meany, z0, m_ih);
    m_orientation = KaVemoOrientation(phi, scale, 0, true);
    return kComputed;
}

void KaVemoMathFreeStation::ComputeResiduals(const DeviceInfo& device)
{
    // Uses station and orientation as they stand, without checking that the last Compute
    // succeeded, so call this only after kComputed.
    const KaVemoMathPolarStation polar(m_station, m_orientation, device);
    for (KaVemoMathMeasurement* m = m_measurements.First(); m; m = m->Next()) {
        if (!m->IsUsable())
            continue;
        // When no point can be computed the residuals become 0, so old values do not linger; a
        // zero alone therefore does not prove a perfect match.
        KaPoint p;
        if (polar.CalcPoint(m->GetHz(), m->GetV(), m->GetSlopeDistance(), m->GetReflectorHeight(), 0, p) ==
            KaVemoMathPolarStation::kPointFound)
            m->SetResiduals(m->GetX() - p.x, m->GetY() - p.y, m->GetZ() - p.z);
        else
            m->SetResiduals(0, 0, 0);
    }
}

bool KaVemoMathFreeStation::WriteReport(const std::wstring& path, const std::string& comment) const
{
    using namespace vemo_math_free_station;
    KaVemoLogStream log;
    log.OpenMeasurementLog(path);
    if (!log.good())
        return false;
    log.WriteLogHeader(m_twoD ? "Freie Stationierung 2D / Free Station 2D" : "Freie Stationierung 3D / Free Station 3D");
    log.WriteEndOfLine();
    log.WriteLogComment(comment.c_str());
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    log.WriteReportPosition(m_station.GetX(), m_station.GetY(), m_station.GetZ());
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    log.WriteReportOrientation(m_orientation.GetAngle());
    log << " Scale: " << std::setw(kScaleColumn) << KaVemoLogStream::FixedText(m_orientation.GetScale(), kScaleDecimals);
    log.WriteEndOfLine();

    log.WriteEndOfLine();
    log.WriteReportHead({"x [m]", "y [m]", "z [m]", "Dist", "V [gon]", "H [gon]", "H Refl [m]", "dx [mm]", "dy [mm]"});
    if (!m_twoD)
        log.WriteField("dz [mm]", KaVemoLogStream::kReportColumn);

    for (const KaVemoMathMeasurement* m = m_measurements.First(); m; m = m->NextConst()) {
        // Tests IsUsed, not IsUsable: a used measurement without a positive distance is listed
        // too, although the fit skipped it and ComputeResiduals leaves its residuals alone.
        if (!m->IsUsed())
            continue;
        // The order must match the titles given to WriteReportHead. Residuals are held in metres
        // and shown in millimetres, so 0.0123 appears as 12.3.
        log.WriteReportRow(m->GetId(), {{m->GetX(), kMetreDecimals},
                                        {m->GetY(), kMetreDecimals},
                                        {m->GetZ(), kMetreDecimals},
                                        {m->GetSlopeDistance(), kDistanceDecimals},
                                        {m->GetV() * kGonPerRadian, kGonDecimals},
                                        {KaShownGon(HzToReadingGon(m->GetHz()), kGonDecimals), kGonDecimals},
                                        {m->GetReflectorHeight(), kMetreDecimals},
                                        {m->GetDX() * 1000, kResidualDecimals},
                                        {m->GetDY() * 1000, kResidualDecimals}});
        // Depends on the same switch as the dz title, which keeps head and rows equally wide.
        if (!m_twoD)
            log.WriteFixed(m->GetDZ() * 1000, KaVemoLogStream::kReportColumn, kResidualDecimals);
    }
    log.WriteEndOfLine();
    log.WriteEndOfLine();
    // A stream error persists until it is cleared, so this one test after the last flush covers
    // all the writes above.
    return log.good();
}
