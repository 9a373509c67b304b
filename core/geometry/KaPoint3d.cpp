#include "core/geometry/KaPoint3d.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaFrame3d.h"

#include <cmath>

const KaPoint3d KaPoint3d::origin;

KaPoint3d::KaPoint3d(const KaFrame3d& frame, double a, double b, double c)
    : KaPoint3d(frame.Origin() + KaVector3d(frame, a, b, c))
{
}

KaPoint3d KaPoint3d::operator+(const KaVector3d& v) const { return {x() + v.x(), y() + v.y(), z() + v.z()}; }

KaPoint3d KaPoint3d::operator-(const KaVector3d& v) const { return {x() - v.x(), y() - v.y(), z() - v.z()}; }

KaVector3d KaPoint3d::operator-(const KaPoint3d& p) const { return {x() - p.x(), y() - p.y(), z() - p.z()}; }

KaPoint3d& KaPoint3d::operator+=(const KaVector3d& v)
{
    AddScaled(v, 1);
    return *this;
}

KaPoint3d& KaPoint3d::operator-=(const KaVector3d& v)
{
    AddScaled(v, -1);
    return *this;
}

double KaPoint3d::Distance(const KaPoint3d& p) const { return std::sqrt(Distance2(p)); }

double KaPoint3d::Distance2(const KaPoint3d& p) const
{
    const double dx = x() - p.x();
    const double dy = y() - p.y();
    const double dz = z() - p.z();
    return dx * dx + dy * dy + dz * dz;
}

KaPoint3d KaPoint3d::MiddlePoint(const KaPoint3d& p) const
{
    return {(x() + p.x()) / 2, (y() + p.y()) / 2, (z() + p.z()) / 2};
}

bool KaPoint3d::IsSame(const KaPoint3d& p, double tol) const
{
    return std::fabs(x() - p.x()) < tol && std::fabs(y() - p.y()) < tol && std::fabs(z() - p.z()) < tol;
}

KaVector3d KaPoint3d::AsVector() const { return {x(), y(), z()}; }

KaPoint3d& KaPoint3d::Transform(const KaAffinMap3d& map)
{
    *this = map * *this;
    return *this;
}

KaPoint3d AffinCombination(const KaPoint3d& p, const KaPoint3d& q, double a, double b)
{
    return p + (b / (a + b)) * (q - p);
}
