/*
 * Turns the readings of an oriented station into coordinates, and a target back into pointing
 * values. CalcPoint and GetLine share one geometry: the orientation is added to Hz and the
 * distance beam is shifted sideways by the parallel offset, so a change to one has to be made in
 * the other. Both intersections build their rays with GetLine and write the caller's point only
 * after their checks have passed. CalcPolarValues goes the opposite way and takes the orientation
 * off again.
 */
#include "app/survey/KaVemoMathPolarStation.h"

#include "app/instrument/KaVemoOrientation.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaCad2LinesMatch.h"
#include "core/geometry/KaPlane3d.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"

#include <cmath>

namespace {

bool Finite(const KaPoint3d& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

KaPoint AsKaPoint(const KaPoint3d& p) { return KaPoint(0, p.x(), p.y(), p.z()); }

} // namespace

// The delegated constructor takes six doubles in a row, the absolute error before the relative
// one; a swapped pair would still compile.
KaVemoMathPolarStation::KaVemoMathPolarStation(const CVemoStandpunkt& station, const KaVemoOrientation& orientation,
                                               const DeviceInfo& device)
    : KaVemoMathPolarStation(station, orientation.GetAngle(), device.parallelOffset, device.absDistanceError,
                             device.relDistanceErrorPpm, device.angleError, orientation.GetScale())
{
}

KaVemoMathPolarStation::KaVemoMathPolarStation(const CVemoStandpunkt& station, double angle, double e,
                                               double absError, double relErrorPpm, double angleErrorGon,
                                               double scale)
    : m_station(station)
    , m_angle(angle)
    , m_scale(scale)
    , m_e(e)
    , m_relErrorPpm(relErrorPpm)
    , m_absError(absError)
    , m_angleErrorGon(angleErrorGon)
{
}

int KaVemoMathPolarStation::CalcPoint(double hz, double v, double d, double r, double addition, KaPoint& point) const
{
    const double alpha = hz + m_angle;
    const double slope = d + addition;
    // The offset acts on the plan distance by cos v and on the height by sin v. With e = 0.05,
    // slope 10 and a level sight (v = π/2), s stays 10 and the point rises by 0.05.
    const double s = slope * std::sin(v) - m_e * std::cos(v);
    point = KaPoint(0, m_station.GetX() + s * std::cos(alpha), m_station.GetY() + s * std::sin(alpha),
                    m_station.GetZ() + slope * std::cos(v) + m_e * std::sin(v) + m_station.GetInstrumentHeight() - r);
    // Error across the sight and error along it, combined as a right angle. For d = 100, 0.001 gon
    // gives 0.0016 m across; 2 ppm plus 0.002 m gives 0.0022 m along; together about 0.0027 m.
    point.dx = std::hypot(d * m_angleErrorGon / kGonPerRadian, m_relErrorPpm * 1e-6 * d + m_absError);
    return kPointFound;
}

int KaVemoMathPolarStation::IntersectPlane(double hz, double v, double a, double b, double c, double d,
                                           bool planeCoordinates, KaPoint& point) const
{
    // The normal and D scale together, so that a plane given with any normal length stays the same plane.
    const double length = std::hypot(a, b, c);
    // Negated, so that a length that is no number is refused along with 0; an infinite one passes
    // the first test and needs the second.
    if (!(length > 0) || !std::isfinite(length))
        return kNoPoint;
    const KaVector3d normal(a / length, b / length, c / length);
    const KaPlane3d plane(normal, d / length);
    KaPoint3d hit;
    if (plane.Intersect(GetLine(hz, v, m_station, m_angle, m_e), hit) != 0 || !Finite(hit))
        return kNoPoint;
    if (planeCoordinates) {
        // The inverse map leads from world coordinates into the plane's system. There z is the
        // same for every point of the plane, so setting it to 0 loses nothing about the position
        // within it.
        hit.Transform(KaAffinMap3d::Inv(MapEcsToWcs(normal)));
        hit.z() = 0;
    }
    point = AsKaPoint(hit);
    return kPointFound;
}

int KaVemoMathPolarStation::IntersectRays(double hz, double v, double hz2, double v2, const CVemoStandpunkt& station2,
                                          const KaVemoOrientation& orientation2, const DeviceInfo& device2,
                                          KaPoint& point) const
{
    const KaLine3d ray1 = GetLine(hz, v, m_station, m_angle, m_e);
    const KaLine3d ray2 = GetLine(hz2, v2, station2, orientation2.GetAngle(), device2.parallelOffset);
    // Each ray is handed over as two points, its start and the point at parameter 1.
    const KaCad2LinesMatch match(ray1.getStart(), ray1.Evaluate(1), ray2.getStart(), ray2.Evaluate(1), 0, 0,
                                 kParallelToleranceDegree, KaCad2LinesMatch::MatchNone);
    // Rays closer to parallel than the tolerance have no closest approach worth the name.
    if (!match.IsValid() || match.IsParallel())
        return kNoPoint;
    const KaPoint3d middle = match.MiddlePoint();
    if (!Finite(middle))
        return kNoPoint;
    point = AsKaPoint(middle);
    return kPointFound;
}

// The direction has length 1 for any angles. At v = π/2 the start lies e above the tilting axis;
// at v = 0 it lies e away horizontally, opposite to alpha.
KaLine3d GetLine(double hz, double v, const CVemoStandpunkt& station, double phi, double e)
{
    const double alpha = hz + phi;
    const double sinV = std::sin(v);
    const double cosV = std::cos(v);
    // The beam sits e from the tilting axis, perpendicular to the sight in its vertical plane: the same
    // offset the polar point uses.
    const KaPoint3d start(station.GetX() - e * cosV * std::cos(alpha), station.GetY() - e * cosV * std::sin(alpha),
                          station.GetZ() + station.GetInstrumentHeight() + e * sinV);
    return KaLine3d(start, KaVector3d(sinV * std::cos(alpha), sinV * std::sin(alpha), cosV));
}

int CalcPolarValues(double& hz, double& v, double& hd, const KaPoint3d& target, double r,
                    const CVemoStandpunkt& station, double phi, double e)
{
    const double dx = target.x() - station.GetX();
    const double dy = target.y() - station.GetY();
    // The reflector stands r above the target, so the sight goes to that height, seen from the
    // tilting axis.
    const double dh = target.z() - station.GetZ() - station.GetInstrumentHeight() + r;
    const double horizontal = std::hypot(dx, dy);
    const double direction = std::atan2(dy, dx) - phi;
    // A target closer than e leaves no beam length: its square root is not a number.
    const double beam = std::sqrt(horizontal * horizontal + dh * dh - e * e);
    // Slope angle of the target plus the angle between beam origin and sight. With e = 0 the
    // second term is π/2: a level target gives π/2, one 45° above the horizon 3π/4.
    const double elevation = std::atan2(dh, horizontal) + std::atan2(beam, e);
    // A beam that is no number passes through atan2 into elevation, so this test catches it before
    // any output is written.
    if (!std::isfinite(direction) || !std::isfinite(elevation) || !std::isfinite(horizontal))
        return 1;
    hz = direction;
    v = elevation;
    hd = horizontal;
    return 0;
}
