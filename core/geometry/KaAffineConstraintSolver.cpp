#include "core/geometry/KaAffineConstraintSolver.h"

#include "core/geometry/KaCadBogenschlag.h"
#include "core/geometry/KaPoint3d.h"
#include "core/util/KaNumberText.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

namespace {

// Circles closer than this are one circle, or touch.
constexpr double kCircleTolerance = 1e-8;
// Where a circle meets itself: its points at ±45°.
constexpr double kSameCircleAngle = 0.7853981633974483;

struct Cluster {
    KaPoint3d representative;
    int count = 0;
};

} // namespace

KaAffineConstraintSolver::KaAffineConstraintSolver(std::vector<KaAffineConstraint>& constraints)
{
    Calc(constraints);
}

void KaAffineConstraintSolver::Calc(std::vector<KaAffineConstraint>& constraints)
{
    std::erase_if(constraints, [](const KaAffineConstraint& c) { return c.IsInvalid(); });
    if (constraints.size() < 2)
        return;

    const std::string logPath = KaAffineConstraint::DebugFile("AffinConstraintRes.txt");
    std::ofstream log;
    if (!logPath.empty())
        log.open(logPath, std::ios::app | std::ios::binary);

    std::vector<KaPoint3d> candidates;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        for (std::size_t j = i + 1; j < constraints.size(); ++j) {
            const KaAffineConstraint& ci = constraints[i];
            const KaAffineConstraint& cj = constraints[j];
            const KaCadBogenschlag cut(KaPoint3d(ci.GetAlpha(), ci.GetBeta(), 0), ci.GetRadius(),
                                       KaPoint3d(cj.GetAlpha(), cj.GetBeta(), 0), cj.GetRadius(), kCircleTolerance);
            KaPoint3d pair[2];
            if (cut.IsValid()) {
                pair[0] = cut.P1();
                pair[1] = cut.P2();
            } else if (cut.IsConcentric()) {
                pair[0] = cut.GetConcentricPx(kSameCircleAngle);
                pair[1] = cut.GetConcentricPx(-kSameCircleAngle);
            } else {
                continue;
            }
            for (const KaPoint3d& p : pair) {
                if (p.y() >= 0)
                    candidates.push_back(p);
                if (log)
                    log << StringPrintfC("%.8f %.8f\n", p.x(), p.y());
            }
        }
    }
    if (candidates.empty())
        return;

    const auto [xLow, xHigh] = std::minmax_element(candidates.begin(), candidates.end(),
                                                   [](const KaPoint3d& a, const KaPoint3d& b) { return a.x() < b.x(); });
    const auto [yLow, yHigh] = std::minmax_element(candidates.begin(), candidates.end(),
                                                   [](const KaPoint3d& a, const KaPoint3d& b) { return a.y() < b.y(); });
    const double reach = std::max(xHigh->x() - xLow->x(), yHigh->y() - yLow->y()) / 10;

    std::vector<Cluster> clusters;
    for (const KaPoint3d& p : candidates) {
        const auto near = std::find_if(clusters.begin(), clusters.end(),
                                       [&](const Cluster& c) { return c.representative.Distance(p) <= reach; });
        if (near != clusters.end())
            ++near->count;
        else
            clusters.push_back({p, 0});
    }
    // The largest count; of equal ones the cluster founded last.
    const Cluster* best = &clusters.front();
    for (const Cluster& c : clusters) {
        if (c.count >= best->count)
            best = &c;
    }
    m_alpha = best->representative.x();
    m_beta = best->representative.y();
    if (m_beta != 0) {
        m_valid = true;
        m_a = 1 / m_beta;
        m_b = -m_alpha / m_beta;
    }
}
