#include "core/geometry/KaVector2d.h"

#include "core/geometry/KaLine2d.h"
#include "core/geometry/KaMatrix2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance of == and !=.
constexpr double kEqualTolerance = 1e-5;
// Lines shorter than this mirror nothing.
constexpr double kShortestMirrorLine = 1e-5;

} // namespace

const KaVector2d KaVector2d::kIdentity(0.0, 0.0);
const KaVector2d KaVector2d::kXAxis(1.0, 0.0);
const KaVector2d KaVector2d::kYAxis(0.0, 1.0);

KaVector2d::KaVector2d(double angle) : x(std::cos(angle)), y(std::sin(angle)) {}

KaVector2d& KaVector2d::set(double newX, double newY)
{
    x = newX;
    y = newY;
    return *this;
}

KaVector2d& KaVector2d::operator+=(const KaVector2d& v) { return *this = *this + v; }

KaVector2d& KaVector2d::operator-=(const KaVector2d& v) { return *this = *this - v; }

KaVector2d& KaVector2d::operator*=(double s) { return *this = *this * s; }

KaVector2d& KaVector2d::operator/=(double s) { return *this = *this / s; }

bool KaVector2d::operator==(const KaVector2d& v) const { return isEqualTo(v, kEqualTolerance); }

bool KaVector2d::isEqualTo(const KaVector2d& v, double tol) const { return (*this - v).length() <= tol; }

double KaVector2d::length() const { return std::sqrt(lengthSqrd()); }

double KaVector2d::angle() const { return std::atan2(y, x); }

double KaVector2d::angleTo(const KaVector2d& v) const
{
    // Rounding can carry the cosine of (anti)parallel vectors beyond ±1.
    return std::acos(std::clamp(dotProduct(v) / (length() * v.length()), -1.0, 1.0));
}

KaVector2d KaVector2d::normal() const
{
    const double l = length();
    return l == 0 ? kIdentity : *this / l;
}

KaVector2d& KaVector2d::normalize()
{
    const double l = length();
    if (l != 0)
        *this /= l;
    return *this;
}

KaVector2d& KaVector2d::negate() { return *this = -*this; }

bool KaVector2d::isParallelTo(const KaVector2d& v, double tol) const { return std::abs(crossProduct(v)) < tol; }

bool KaVector2d::isPerpendicularTo(const KaVector2d& v, double tol) const
{
    return std::abs(dotProduct(v)) < tol;
}

bool KaVector2d::isUnitLength(double tol) const { return std::fabs(length() - 1) <= tol; }

bool KaVector2d::isZeroLength(double tol) const { return length() <= tol; }

KaVector2d& KaVector2d::rotateBy(const KaVector2d& v) { return set(x * v.x - y * v.y, x * v.y + y * v.x); }

KaVector2d& KaVector2d::rotateBy(double angle) { return rotateBy(KaVector2d(angle)); }

KaVector2d& KaVector2d::mirror(const KaLine2d& line)
{
    const KaPoint2d& start = line[0];
    const KaVector2d l = line[1] - start;
    const double lengthSq = l.lengthSqrd();
    if (std::sqrt(lengthSq) < kShortestMirrorLine)
        return *this;
    const double t = ((x - start.x) * l.x + (y - start.y) * l.y) / lengthSq;
    const KaPoint2d foot = start + l * t;
    return set(2 * foot.x - x, 2 * foot.y - y);
}

KaVector2d& KaVector2d::setToSum(const KaVector2d& a, const KaVector2d& b) { return *this = a + b; }

KaVector2d& KaVector2d::setToProduct(const KaVector2d& v, double s) { return *this = v * s; }

KaVector2d& KaVector2d::setToProduct(const KaMatrix2d& m, const KaVector2d& v)
{
    return set(m(0, 0) * v.x + m(0, 1) * v.y, m(1, 0) * v.x + m(1, 1) * v.y);
}

KaVector2d& KaVector2d::transformBy(const KaMatrix2d& m) { return setToProduct(m, KaVector2d(*this)); }

std::int32_t KaVector2d::getXfloor() const { return static_cast<std::int32_t>(std::floor(x)); }

std::int32_t KaVector2d::getYfloor() const { return static_cast<std::int32_t>(std::floor(y)); }

void KaVector2d::DbgPrintf(const char*) const {}
