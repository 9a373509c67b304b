#pragma once
// Direction or displacement in the plane (x, y); angles in radian, counter-clockwise from the x axis.

#include "core/KasoExport.h"

#include <cstdint>

class KaLine2d;
class KaMatrix2d;

class KASO_API KaVector2d {
public:
    // (0, 0), (1, 0), (0, 1).
    static const KaVector2d kIdentity;
    static const KaVector2d kXAxis;
    static const KaVector2d kYAxis;

    KaVector2d() = default;
    KaVector2d(double x, double y) : x(x), y(y) {}
    // (cos angle, sin angle).
    explicit KaVector2d(double angle);

    KaVector2d& set(double newX, double newY);

    // x for 0, y for 1.
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    KaVector2d operator+(const KaVector2d& v) const { return {x + v.x, y + v.y}; }
    KaVector2d operator-(const KaVector2d& v) const { return {x - v.x, y - v.y}; }
    KaVector2d operator-() const { return {-x, -y}; }
    KaVector2d operator*(double s) const { return {x * s, y * s}; }
    KaVector2d operator/(double s) const { return {x / s, y / s}; }
    KaVector2d& operator+=(const KaVector2d& v);
    KaVector2d& operator-=(const KaVector2d& v);
    KaVector2d& operator*=(double s);
    KaVector2d& operator/=(double s);

    // isEqualTo with the tolerance 1e-5.
    bool operator==(const KaVector2d& v) const;
    bool operator!=(const KaVector2d& v) const { return !(*this == v); }
    // The distance of the two is at most tol.
    bool isEqualTo(const KaVector2d& v, double tol) const;

    double length() const;
    double lengthSqrd() const { return x * x + y * y; }
    // atan2(y, x).
    double angle() const;
    // The angle between the two in [0, π]; NaN when either has length 0.
    double angleTo(const KaVector2d& v) const;
    double dotProduct(const KaVector2d& v) const { return x * v.x + y * v.y; }
    // x·v.y - y·v.x.
    double crossProduct(const KaVector2d& v) const { return x * v.y - y * v.x; }

    // The unit vector of the same direction; kIdentity for length 0.
    KaVector2d normal() const;
    // Unit length in place; a zero vector stays unchanged.
    KaVector2d& normalize();
    KaVector2d& negate();
    // (-y, x).
    KaVector2d perpVector() const { return {-y, x}; }

    // The magnitude of the cross product, resp. dot product, is below tol.
    bool isParallelTo(const KaVector2d& v, double tol) const;
    bool isPerpendicularTo(const KaVector2d& v, double tol) const;
    bool isUnitLength(double tol) const;
    bool isZeroLength(double tol) const;

    // Multiplies by v as complex numbers; v is not normalised.
    KaVector2d& rotateBy(const KaVector2d& v);
    // Counter-clockwise by angle.
    KaVector2d& rotateBy(double angle);
    // Reflects the vector, taken as a position, about the infinite line; unchanged for a line shorter
    // than 1e-5.
    KaVector2d& mirror(const KaLine2d& line);

    KaVector2d& setToSum(const KaVector2d& a, const KaVector2d& b);
    KaVector2d& setToProduct(const KaVector2d& v, double s);
    // The linear part of m applied to v, without the translation.
    KaVector2d& setToProduct(const KaMatrix2d& m, const KaVector2d& v);
    KaVector2d& transformBy(const KaMatrix2d& m);

    std::int32_t getXfloor() const;
    std::int32_t getYfloor() const;

    void DbgPrintf(const char* label) const;

    double x = 0;
    double y = 0;
};
