#pragma once
// A point in a plane (an entity's own coordinate system), in drawing units.

class AcGePoint2d {
public:
    AcGePoint2d() = default;
    AcGePoint2d(double px, double py) : x(px), y(py) {}

    bool operator==(const AcGePoint2d& other) const = default;

    double x = 0.0;
    double y = 0.0;
};
