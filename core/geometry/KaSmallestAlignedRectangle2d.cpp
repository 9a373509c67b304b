/*
 * Fits a rectangle to a point set along the longest distance in its convex hull. The constructor
 * finds that diameter, turns the points by the negative angle so that it lies along x, takes the
 * axis-parallel box there and turns the box's corners back.
 */
#include "core/geometry/KaSmallestAlignedRectangle2d.h"

#include "core/geometry/KaBoundingBox2d.h"
#include "core/geometry/KaConvexHull.h"

#include <algorithm>
#include <cmath>

KaSmallestAlignedRectangle2d::KaSmallestAlignedRectangle2d(const std::vector<KaPoint2d>& points)
    : m_hull(ChansConvexHullAlgorithm(points))
{
    // The lookups below need at least one hull point; otherwise the member defaults stand.
    if (m_hull.empty())
        return;
    m_diameter = PoligonDiameter(m_hull);
    m_angle = Angle(m_hull[m_diameter[0]], m_hull[m_diameter[1]]);

    KaBoundingBox2d box;
    for (const KaPoint2d& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        // Works on a copy, as rotateBy changes the point it is called on.
        const KaPoint2d turned = KaPoint2d(p).rotateBy(-m_angle, KaPoint2d::kOrigin);
        box.Update(turned.x, turned.y);
    }
    m_corners = {KaPoint2d(box.Xmin(), box.Ymin()), KaPoint2d(box.Xmax(), box.Ymin()),
                 KaPoint2d(box.Xmax(), box.Ymax()), KaPoint2d(box.Xmin(), box.Ymax())};
    for (KaPoint2d& corner : m_corners)
        corner.rotateBy(m_angle, KaPoint2d::kOrigin);
    m_length = std::max(box.GetXSize(), box.GetYSize());
    m_width = std::min(box.GetXSize(), box.GetYSize());
}

KaSmallestAlignedRectangle2d::~KaSmallestAlignedRectangle2d() = default;

std::array<std::size_t, 2> KaSmallestAlignedRectangle2d::PoligonDiameter(const std::vector<KaPoint2d>& hull)
{
    // Compares all pairs by squared distance, which orders them like the distance itself; the
    // effort grows with the square of the hull size.
    std::array<std::size_t, 2> best = {0, 0};
    double bestSq = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        for (std::size_t j = i + 1; j < hull.size(); ++j) {
            const double sq = hull[i].distanceToSq(hull[j]);
            // Strictly greater, so the first of several equal pairs stays.
            if (sq > bestSq) {
                bestSq = sq;
                best = {i, j};
            }
        }
    }
    return best;
}

double KaSmallestAlignedRectangle2d::Angle(const KaPoint2d& p, const KaPoint2d& q)
{
    return std::atan2(q.y - p.y, q.x - p.x);
}
