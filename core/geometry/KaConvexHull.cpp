#include "core/geometry/KaConvexHull.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive when o → a → b turns counter-clockwise, 0 for collinear points.
double Turn(const KaPoint2d& o, const KaPoint2d& a, const KaPoint2d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Before(const KaPoint2d& a, const KaPoint2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

bool Same(const KaPoint2d& a, const KaPoint2d& b) { return a.x == b.x && a.y == b.y; }

// Appends p to the chain after removing the corners that would not turn counter-clockwise.
void Extend(std::vector<KaPoint2d>& chain, std::size_t floor, const KaPoint2d& p)
{
    while (chain.size() >= floor + 2 && Turn(chain[chain.size() - 2], chain.back(), p) <= 0)
        chain.pop_back();
    chain.push_back(p);
}

} // namespace

std::vector<KaPoint2d> ChansConvexHullAlgorithm(const std::vector<KaPoint2d>& points)
{
    std::vector<KaPoint2d> sorted;
    sorted.reserve(points.size());
    std::copy_if(points.begin(), points.end(), std::back_inserter(sorted),
                 [](const KaPoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    std::sort(sorted.begin(), sorted.end(), Before);
    sorted.erase(std::unique(sorted.begin(), sorted.end(), Same), sorted.end());
    if (sorted.size() < 2)
        return sorted;

    // Monotone chains: the lower one left to right, the upper one back; counter-clockwise together.
    std::vector<KaPoint2d> hull;
    hull.reserve(2 * sorted.size());
    for (const KaPoint2d& p : sorted)
        Extend(hull, 0, p);
    const std::size_t lower = hull.size() - 1;
    for (auto p = sorted.rbegin() + 1; p != sorted.rend(); ++p)
        Extend(hull, lower, *p);
    hull.pop_back(); // the first point again

    std::reverse(hull.begin(), hull.end());
    const auto start = std::min_element(hull.begin(), hull.end(), [](const KaPoint2d& a, const KaPoint2d& b) {
        return a.y < b.y || (a.y == b.y && a.x > b.x);
    });
    std::rotate(hull.begin(), start, hull.end());
    return hull;
}
