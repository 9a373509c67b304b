#pragma once
// An oriented station prepared for polar computations: the point a measurement reaches and its accuracy,
// the measuring ray and its intersections with a plane and with the ray of a second station. Lengths in
// metres, angles in radian; Hz is the driver's direction (5π/2 minus the reading), V the zenith angle.

#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaPoint3d.h"
#include "drivers/common/VemoApi.h"
#include "vemotools/CVemoStandpunkt.h"

class KaPoint;
class KaVemoOrientation;

class KaVemoMathPolarStation {
public:
    // Results of CalcPoint, IntersectPlane and IntersectRays.
    enum Result : int {
        kPointFound = 0,
        kNoPoint = 1, // the ray misses the plane, or the two rays are within the angle tolerance of parallel
    };
    // Two rays closer to parallel than this angle (degree) give no forward intersection.
    static constexpr double kParallelToleranceDegree = 0.1;

    // Angle and scale from the orientation; parallel offset and the three distance and angle errors from
    // the device information.
    KaVemoMathPolarStation(const CVemoStandpunkt& station, const KaVemoOrientation& orientation,
                           const DeviceInfo& device);
    // angle: orientation (radian); e: parallel offset of the distance beam; absError (metres), relErrorPpm
    // and angleErrorGon: the instrument's accuracy.
    KaVemoMathPolarStation(const CVemoStandpunkt& station, double angle, double e, double absError,
                           double relErrorPpm, double angleErrorGon, double scale);

    // The measured point with id 0, its standard deviation (metres, from d without the addition) in dx.
    // addition lengthens the slope distance; r is the reflector height. The station's scale is not applied.
    int CalcPoint(double hz, double v, double d, double r, double addition, KaPoint& point) const;

    // Where the measuring ray meets the plane A·x + B·y + C·z + D = 0 (any normal length), id 0. With
    // planeCoordinates the point is given in the plane's own system (arbitrary-axis rule) with z = 0.
    // kNoPoint, point unchanged, when the ray is parallel to the plane or (A, B, C) is null.
    int IntersectPlane(double hz, double v, double a, double b, double c, double d, bool planeCoordinates,
                       KaPoint& point) const;

    // Forward intersection: the middle of the shortest connection of this station's ray and the ray of a
    // second station (with its orientation and device information), id 0. kNoPoint, point unchanged, when
    // the rays are within kParallelToleranceDegree of parallel.
    int IntersectRays(double hz, double v, double hz2, double v2, const CVemoStandpunkt& station2,
                      const KaVemoOrientation& orientation2, const DeviceInfo& device2, KaPoint& point) const;

    const CVemoStandpunkt& GetStation() const { return m_station; }
    double GetAngle() const { return m_angle; }
    double GetScale() const { return m_scale; }
    double GetParallelOffset() const { return m_e; }

private:
    CVemoStandpunkt m_station;
    double m_angle = 0;
    double m_scale = 1;
    double m_e = 0;
    double m_relErrorPpm = 0;
    double m_absError = 0;
    double m_angleErrorGon = 0;
};

// The measuring ray of a reading from station with orientation phi: it starts at the distance beam's origin
// (the tilting axis moved by the parallel offset e perpendicular to the sight) and runs along the sight.
// A polar point computed with reflector height 0 lies on it.
KaLine3d GetLine(double hz, double v, const CVemoStandpunkt& station, double phi, double e);

// Pointing values towards target: hz = the direction to turn to (not reduced), v = π minus the zenith angle
// that puts the target on the offset beam, hd = the horizontal distance. r is the reflector height.
// 0 with the three values; 1, outputs unchanged, when they are not finite numbers (a target closer than
// e to the instrument).
int CalcPolarValues(double& hz, double& v, double& hd, const KaPoint3d& target, double r,
                    const CVemoStandpunkt& station, double phi, double e);
