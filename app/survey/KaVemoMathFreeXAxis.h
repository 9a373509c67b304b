#pragma once
// The orientation that makes the line from a first to a second measured point the local x-axis (station
// wizard). Lengths in metres, angles in radian; Hz is the driver's direction, V the zenith angle.

class KaVemoMathFreeXAxis {
public:
    // Results of Compute.
    enum Status : int {
        kComputed = 0,
        kPointsCoincide = -1,
    };

    // e: parallel offset of the distance beam.
    explicit KaVemoMathFreeXAxis(double e);

    // The orientation angle in [0, 2π] under which the second point lies in the +x direction from the
    // first, on whichever side of it the second point was seen. kPointsCoincide, angle unchanged, when the
    // two points are closer than 1e-10 horizontally or a value is not a number.
    int Compute(double hz1, double hz2, double v1, double v2, double d1, double d2);

    double GetAngle() const { return m_angle; }

private:
    double m_e;
    double m_angle = 0;
};
