#include "core/geometry/KaPoint2d.h"

#include "core/geometry/KaLine2d.h"
#include "core/geometry/KaMatrix2d.h"

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_2d {
namespace {

// Tolerance of == and !=.
constexpr double kEqualTolerance = 1e-5;

} // namespace
} // namespace point_2d

const KaPoint2d KaPoint2d::kOrigin(0.0, 0.0);

KaPoint2d& KaPoint2d::set(double newX, double newY)
{
    x = newX;
    y = newY;
    return *this;
}

KaPoint2d& KaPoint2d::operator+=(const KaVector2d& v) { return *this = *this + v; }

KaPoint2d& KaPoint2d::operator-=(const KaVector2d& v) { return *this = *this - v; }

KaPoint2d& KaPoint2d::operator*=(double s) { return *this = *this * s; }

KaPoint2d& KaPoint2d::operator/=(double s) { return *this = *this / s; }

bool KaPoint2d::operator==(const KaPoint2d& p) const { return isEqualTo(p, point_2d::kEqualTolerance); }

bool KaPoint2d::isEqualTo(const KaPoint2d& p, double tol) const { return distanceTo(p) <= tol; }

double KaPoint2d::distanceTo(const KaPoint2d& p) const { return (*this - p).length(); }

double KaPoint2d::distanceToSq(const KaPoint2d& p) const { return (*this - p).lengthSqrd(); }

KaPoint2d& KaPoint2d::rotateBy(double angle, const KaPoint2d& centre)
{
    return *this = centre + (*this - centre).rotateBy(angle);
}

KaPoint2d& KaPoint2d::scaleBy(double factor, const KaPoint2d& centre)
{
    return *this = centre + (*this - centre) * factor;
}

KaPoint2d& KaPoint2d::mirror(const KaLine2d& line)
{
    const KaVector2d mirrored = KaVector2d(x, y).mirror(line);
    return set(mirrored.x, mirrored.y);
}

KaPoint2d& KaPoint2d::setToSum(const KaPoint2d& p, const KaVector2d& v) { return *this = p + v; }

KaPoint2d& KaPoint2d::setToProduct(const KaMatrix2d& m, const KaPoint2d& p)
{
    return set(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2));
}

KaPoint2d& KaPoint2d::transformBy(const KaMatrix2d& m) { return setToProduct(m, KaPoint2d(*this)); }

void KaPoint2d::DbgPrintf(const char*) const {}
