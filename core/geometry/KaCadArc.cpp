/*
 * Derives the circle and arc through the first three points of a list and answers their lengths
 * and areas. CalcArc takes the normal from the two sides at the middle point, solves for the
 * centre in two dimensions in the plane system and maps it back to world coordinates. The status
 * becomes StatusOk only after the other results are stored, and the measures check it before using
 * them.
 */
#include "core/geometry/KaCadArc.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaNormAngle.h"
#include "core/geometry/KaPointAs3d.h"
#include "core/points/KaPointList.h"
#include "core/util/KaString.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Below this sine of the angle at the middle point the three points lie on one line within rounding.
constexpr double kCollinearSine = 1e-12;
// A first equation whose x coefficient is smaller than this is exchanged with the second.
constexpr double kSmallCoefficient = 1e-10;

struct Vector2 {
    double x;
    double y;
};

} // namespace

KaCadArc::KaCadArc(const KaPointList* list) : m_normal(0.0, 0.0, 0.0) { CalcArc(list); }

KaCadArc::~KaCadArc() = default;

int KaCadArc::CalcArc(const KaPointList* list)
{
    if (!IsValidPointer(list) || list->Count() < 3)
        return 0;
    const KaPoint* first = list->First();
    const KaPoint3d p1 = AsPoint3d(*first);
    const KaPoint3d p2 = AsPoint3d(*first->NextConst());
    const KaPoint3d p3 = AsPoint3d(*first->NextConst()->NextConst());

    const KaVector3d u = p1 - p2;
    const KaVector3d v = p3 - p2;
    KaVector3d n = u.cross(v);
    // Scaling by both side lengths makes this a test of the angle alone, and the negated form also
    // catches coinciding points, where both sides of the comparison are 0.
    if (!(n.Norm() > kCollinearSine * u.Norm() * v.Norm())) {
        m_status = NoPlane;
        return 0;
    }
    n.Normalize();

    const KaAffinMap3d toWorld = MapEcsToWcs(n);
    const KaAffinMap3d toPlane = KaAffinMap3d::Inv(toWorld);
    const KaPoint3d q1 = toPlane * p1;
    const KaPoint3d q2 = toPlane * p2;
    const KaPoint3d q3 = toPlane * p3;

    // The centre c relative to q2 solves a·c = |a|²/2 and b·c = |b|²/2.
    Vector2 a{q1.x() - q2.x(), q1.y() - q2.y()};
    Vector2 b{q3.x() - q2.x(), q3.y() - q2.y()};
    double c1 = (a.x * a.x + a.y * a.y) / 2;
    double c2 = (b.x * b.x + b.y * b.y) / 2;
    // The elimination below divides by a.x. As a and b are not parallel, their x coefficients
    // cannot both be 0; each right side has to move with its equation.
    if (std::fabs(a.x) < kSmallCoefficient) {
        std::swap(a, b);
        std::swap(c1, c2);
    }
    // For a = (2, 0) and b = (0, 2), c1 = c2 = 2, so cy = 1, cx = 1 and the radius is √2.
    const double cy = (c2 - c1 * b.x / a.x) / (b.y - b.x * a.y / a.x);
    const double cx = (c1 - cy * a.y) / a.x;

    m_radius = std::hypot(cx, cy);
    const KaPoint3d center(q2.x() + cx, q2.y() + cy, q2.z());
    const auto angleOf = [&center](const KaPoint3d& q) {
        return NormAngle(std::atan2(q.y() - center.y(), q.x() - center.x()));
    };
    m_startAngle = angleOf(q1);
    m_endAngle = angleOf(q3);
    const double middle = angleOf(q2);
    // Counter-clockwise from the start, the middle point has to come before the end. With angles
    // 0, 3π/2 and π it comes after, so the arc becomes π to 0, a sweep of π.
    if (NormAngle(middle - m_startAngle) > NormAngle(m_endAngle - m_startAngle))
        std::swap(m_startAngle, m_endAngle);

    m_centerUcs = KaPoint(0, center.x(), center.y(), center.z());
    const KaPoint3d world = toWorld * center;
    m_centerWcs = KaPoint(0, world.x(), world.y(), world.z());
    m_normal = KaVector(n.x(), n.y(), n.z());
    m_status = StatusOk;
    return 1;
}

double KaCadArc::Sweep() const
{
    const double sweep = m_endAngle - m_startAngle;
    return sweep < 0 ? sweep + 2 * std::numbers::pi : sweep;
}

double KaCadArc::GetCircleLength() const { return IsOk() ? 2 * std::numbers::pi * m_radius : 0; }

double KaCadArc::GetCircleArea() const { return IsOk() ? std::numbers::pi * m_radius * m_radius : 0; }

double KaCadArc::GetArcLength() const { return IsOk() ? Sweep() * m_radius : 0; }

double KaCadArc::GetArcArea() const { return IsOk() ? Sweep() * m_radius * m_radius / 2 : 0; }
