#include "core/geometry/KaMatrix2d.h"

#include "core/geometry/KaLine2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_2d {
namespace {

// Lines shorter than this mirror nothing.
constexpr double kShortestMirrorLine = 1e-5;

} // namespace
} // namespace matrix_2d

KaMatrix2d::KaMatrix2d() { setToIdentity(); }

KaMatrix2d& KaMatrix2d::setToIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_m[i] = i % 4 == 0 ? 1 : 0;
    return *this;
}

KaMatrix2d KaMatrix2d::operator*(const KaMatrix2d& m) const
{
    KaMatrix2d product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            product(r, c) = (*this)(r, 0) * m(0, c) + (*this)(r, 1) * m(1, c) + (*this)(r, 2) * m(2, c);
    }
    return product;
}

KaMatrix2d& KaMatrix2d::operator*=(const KaMatrix2d& m) { return *this = *this * m; }

KaMatrix2d& KaMatrix2d::preMultBy(const KaMatrix2d& m) { return *this = m * *this; }

KaMatrix2d& KaMatrix2d::postMultBy(const KaMatrix2d& m) { return *this = *this * m; }

KaMatrix2d& KaMatrix2d::setToProduct(const KaMatrix2d& a, const KaMatrix2d& b) { return *this = a * b; }

double KaMatrix2d::det() const
{
    const KaMatrix2d& m = *this;
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

KaMatrix2d& KaMatrix2d::invert()
{
    if (isSingular())
        return *this;
    const KaMatrix2d m = *this;
    const double d = m.det();
    // The adjugate divided by the determinant.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            (*this)(r, c) = (m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1)) / d;
        }
    }
    return *this;
}

KaMatrix2d KaMatrix2d::inverse() const { return KaMatrix2d(*this).invert(); }

KaMatrix2d& KaMatrix2d::transposeIt()
{
    std::swap((*this)(0, 1), (*this)(1, 0));
    std::swap((*this)(0, 2), (*this)(2, 0));
    std::swap((*this)(1, 2), (*this)(2, 1));
    return *this;
}

KaMatrix2d KaMatrix2d::transpose() const { return KaMatrix2d(*this).transposeIt(); }

bool KaMatrix2d::isEqualTo(const KaMatrix2d& m, double tol) const
{
    for (int i = 0; i < 9; ++i) {
        if (!(std::fabs(m_m[i] - m.m_m[i]) <= tol))
            return false;
    }
    return true;
}

bool KaMatrix2d::isSingular(double tol) const { return !(std::fabs(det()) > tol); }

bool KaMatrix2d::isScaledOrtho(double tol) const
{
    const KaVector2d c0(m_m[0], m_m[3]), c1(m_m[1], m_m[4]);
    const double l0 = c0.length(), l1 = c1.length();
    return l0 > tol && l1 > tol && std::fabs(c0.dotProduct(c1)) <= tol * l0 * l1;
}

bool KaMatrix2d::isUniScaledOrtho(double tol) const
{
    const double l0 = KaVector2d(m_m[0], m_m[3]).length(), l1 = KaVector2d(m_m[1], m_m[4]).length();
    return isScaledOrtho(tol) && std::fabs(l0 - l1) <= tol * std::max(l0, l1);
}

bool KaMatrix2d::isConformal(double& scale, double& angle, bool& isMirror, double tol) const
{
    if (!isUniScaledOrtho(tol))
        return false;
    const KaVector2d c0(m_m[0], m_m[3]), c1(m_m[1], m_m[4]);
    scale = c0.length();
    angle = c0.angle();
    isMirror = c0.crossProduct(c1) < 0;
    return true;
}

double KaMatrix2d::scale() const
{
    return std::max(KaVector2d(m_m[0], m_m[3]).length(), KaVector2d(m_m[1], m_m[4]).length());
}

KaMatrix2d& KaMatrix2d::setToTranslation(const KaVector2d& v) { return setToIdentity().setTranslation(v); }

KaMatrix2d& KaMatrix2d::setTranslation(const KaVector2d& v)
{
    m_m[2] = v.x;
    m_m[5] = v.y;
    return *this;
}

KaVector2d KaMatrix2d::translation() const { return {m_m[2], m_m[5]}; }

KaMatrix2d& KaMatrix2d::setToRotation(double angle, const KaPoint2d& centre)
{
    const KaVector2d e0(angle);
    return setCoordSystem(KaPoint2d::kOrigin, e0, e0.perpVector()).keepFixed(centre);
}

KaMatrix2d& KaMatrix2d::setToScaling(double factor, const KaPoint2d& centre)
{
    setToIdentity();
    m_m[0] = m_m[4] = factor;
    return keepFixed(centre);
}

KaMatrix2d& KaMatrix2d::setToMirroring(const KaPoint2d& p) { return setToScaling(-1, p); }

KaMatrix2d& KaMatrix2d::setToMirroring(const KaLine2d& line)
{
    setToIdentity();
    const KaVector2d l = line[1] - line[0];
    if (l.length() < matrix_2d::kShortestMirrorLine)
        return *this;
    // Reflection of the directions about l; the start of the line stays where it is.
    const KaVector2d u = l.normal();
    m_m[0] = u.x * u.x - u.y * u.y;
    m_m[1] = m_m[3] = 2 * u.x * u.y;
    m_m[4] = u.y * u.y - u.x * u.x;
    return keepFixed(line[0]);
}

KaMatrix2d& KaMatrix2d::setCoordSystem(const KaPoint2d& origin, const KaVector2d& e0, const KaVector2d& e1)
{
    setToIdentity();
    m_m[0] = e0.x;
    m_m[3] = e0.y;
    m_m[1] = e1.x;
    m_m[4] = e1.y;
    return setTranslation(origin - KaPoint2d::kOrigin);
}

void KaMatrix2d::getCoordSystem(KaPoint2d& origin, KaVector2d& e0, KaVector2d& e1) const
{
    origin.set(m_m[2], m_m[5]);
    e0.set(m_m[0], m_m[3]);
    e1.set(m_m[1], m_m[4]);
}

KaMatrix2d& KaMatrix2d::setToAlignCoordSys(const KaPoint2d& fromOrigin, const KaVector2d& fromE0,
                                           const KaVector2d& fromE1, const KaPoint2d& toOrigin,
                                           const KaVector2d& toE0, const KaVector2d& toE1)
{
    KaMatrix2d from;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    setCoordSystem(toOrigin, toE0, toE1);
    return postMultBy(from.invert());
}

KaMatrix2d& KaMatrix2d::keepFixed(const KaPoint2d& p)
{
    const KaVector2d position = p - KaPoint2d::kOrigin;
    return setTranslation(position - KaVector2d().setToProduct(*this, position));
}

KaMatrix2d KaMatrix2d::translation(const KaVector2d& v) { return KaMatrix2d().setToTranslation(v); }

KaMatrix2d KaMatrix2d::rotation(double angle, const KaPoint2d& centre)
{
    return KaMatrix2d().setToRotation(angle, centre);
}

KaMatrix2d KaMatrix2d::scaling(double factor, const KaPoint2d& centre)
{
    return KaMatrix2d().setToScaling(factor, centre);
}

KaMatrix2d KaMatrix2d::mirroring(const KaPoint2d& p) { return KaMatrix2d().setToMirroring(p); }

KaMatrix2d KaMatrix2d::mirroring(const KaLine2d& line) { return KaMatrix2d().setToMirroring(line); }

KaMatrix2d KaMatrix2d::alignCoordSys(const KaPoint2d& fromOrigin, const KaVector2d& fromE0, const KaVector2d& fromE1,
                                     const KaPoint2d& toOrigin, const KaVector2d& toE0, const KaVector2d& toE1)
{
    return KaMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}
