#pragma once
// Position in the plane (x, y).

#include "core/KasoExport.h"
#include "core/geometry/KaVector2d.h"

class KaLine2d;
class KaMatrix2d;

class KASO_API KaPoint2d {
public:
    // (0, 0).
    static const KaPoint2d kOrigin;

    KaPoint2d() = default;
    KaPoint2d(double x, double y) : x(x), y(y) {}

    KaPoint2d& set(double newX, double newY);

    // x for 0, y for 1.
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    KaPoint2d operator+(const KaVector2d& v) const { return {x + v.x, y + v.y}; }
    KaPoint2d operator-(const KaVector2d& v) const { return {x - v.x, y - v.y}; }
    KaVector2d operator-(const KaPoint2d& p) const { return {x - p.x, y - p.y}; }
    KaPoint2d operator*(double s) const { return {x * s, y * s}; }
    KaPoint2d operator/(double s) const { return {x / s, y / s}; }
    KaPoint2d& operator+=(const KaVector2d& v);
    KaPoint2d& operator-=(const KaVector2d& v);
    KaPoint2d& operator*=(double s);
    KaPoint2d& operator/=(double s);

    // isEqualTo with the tolerance 1e-5.
    bool operator==(const KaPoint2d& p) const;
    bool operator!=(const KaPoint2d& p) const { return !(*this == p); }
    // The distance of the two is at most tol.
    bool isEqualTo(const KaPoint2d& p, double tol) const;

    double distanceTo(const KaPoint2d& p) const;
    double distanceToSq(const KaPoint2d& p) const;

    // Counter-clockwise by angle about centre.
    KaPoint2d& rotateBy(double angle, const KaPoint2d& centre);
    // Scales the distance from centre by factor.
    KaPoint2d& scaleBy(double factor, const KaPoint2d& centre);
    // Reflects the point about the infinite line; unchanged for a line shorter than 1e-5.
    KaPoint2d& mirror(const KaLine2d& line);

    KaPoint2d& setToSum(const KaPoint2d& p, const KaVector2d& v);
    // m applied to p, with the translation.
    KaPoint2d& setToProduct(const KaMatrix2d& m, const KaPoint2d& p);
    KaPoint2d& transformBy(const KaMatrix2d& m);

    void DbgPrintf(const char* label) const;

    double x = 0;
    double y = 0;
};
