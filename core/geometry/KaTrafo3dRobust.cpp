// KaTrafo3d's robust fit: a random-sample consensus search over the closed-form fit.

#include "core/geometry/KaTrafo3d.h"

#include "core/geometry/KaBoundingBox3d.h"
#include "core/geometry/KaGenerateRandomIndex.h"
#include "core/geometry/KaTrafo3dResiduals.h"
#include "core/points/KaPointList.h"
#include "core/util/KaRandom15.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace {

constexpr int kMinIterations = 12;
constexpr int kMaxRobustIterations = 50;
constexpr int kSampleSize = 4;
// Up to this many possible samples, every one is tried instead of random ones.
constexpr double kEverySample = 500;
// Refits of the good points before their set is taken as settled.
constexpr int kMaxRefits = 10;
// Share of the common points at which a consensus set ends the search.
constexpr double kEnough = 0.8;

// The measured and control points of one run, split by id.
struct RobustSets {
    KaPointList commonControls;
    KaPointList commonMeasured;
    KaPointList controlOnly;
    KaPointList measuredOnly;
    KaIdTable commonIds; // in the measured list's order
    KaBoundingBox3d box; // of the common controls

    // Of points sharing an id only the first counts as common: a later measured point of such an id is
    // taken as one without control.
    RobustSets(const KaPointList& controls, const KaPointList& measured)
    {
        const KaTrafo3d::ControlIndex index(&controls);
        std::set<std::uint32_t> matched;
        for (const KaPoint* p = measured.First(); p; p = p->NextConst()) {
            const KaPoint* control = index.Find(p->GetId());
            if (control && matched.insert(p->GetId()).second) {
                Cleared(commonControls.Add(*control));
                Cleared(commonMeasured.Add(*p));
                commonIds.Add(p->GetId());
                box.Update(control->x, control->y, control->z);
            } else {
                Cleared(measuredOnly.Add(*p));
            }
        }
        for (const KaPoint* c = controls.First(); c; c = c->NextConst()) {
            if (!matched.count(c->GetId()))
                controlOnly.Add(*c);
        }
    }

    static void Cleared(KaPoint* p) { p->ClearFlag(KaTrafo3d::kFlagTransformed | KaTrafo3d::kFlagOutlier); }
};

// Moves the points of from whose ids are in ids to the end of to.
void MoveByIds(KaPointList& from, KaPointList& to, const std::set<std::uint32_t>& ids)
{
    for (KaPoint* p = from.First(); p;) {
        KaPoint* next = p->Next();
        if (ids.count(p->GetId()))
            to.Add(from.Subtract(p));
        p = next;
    }
}

// Puts the points, one per id of ids, in the order of ids.
void RestoreOrder(KaPointList& points, const KaIdTable& ids)
{
    const KaTrafo3d::ControlIndex byId(&points);
    KaPointList ordered;
    for (int i = 0; i < ids.Size(); ++i)
        ordered.Add(points.Subtract(byId.Find(ids[i])));
    ordered.MoveTo(&points);
}

// The number of samples of k out of n, or more than limit.
double SampleCount(std::uint32_t k, std::uint32_t n, double limit)
{
    if (k > n)
        return 0;
    double count = 1;
    for (std::uint32_t i = 1; i <= k && count <= limit; ++i)
        count = count * (n - k + i) / i;
    return count;
}

// Every sample of k out of n indices in turn, ascending within each.
class EverySample {
public:
    EverySample(std::uint32_t k, std::uint32_t n) : m_n(n), m_indices(k)
    {
        for (std::uint32_t i = 0; i < k; ++i)
            m_indices[i] = i;
    }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    // False after the last sample.
    bool Next()
    {
        const auto k = static_cast<std::uint32_t>(m_indices.size());
        for (std::uint32_t i = k; i-- > 0;) {
            if (m_indices[i] < m_n - k + i) {
                ++m_indices[i];
                for (std::uint32_t j = i + 1; j < k; ++j)
                    m_indices[j] = m_indices[j - 1] + 1;
                return true;
            }
        }
        return false;
    }

private:
    std::uint32_t m_n;
    std::vector<std::uint32_t> m_indices;
};

} // namespace

eTrafo3DStatus KaTrafo3d::RobustCalcByControlPointsAndTransform(KaPointList* out, KaPointList* outliers,
                                                                KaPointList* outlierControls,
                                                                const KaPointList& controls,
                                                                const KaPointList& measured, double maxError,
                                                                bool absolute, double weight, int minimum,
                                                                bool unused, int extraPoints, int extraSampleSize)
{
    KaRandom15 random;
    return RobustCalcByControlPointsAndTransform(out, outliers, outlierControls, controls, measured, maxError,
                                                 absolute, weight, minimum, unused, extraPoints, extraSampleSize,
                                                 random);
}

eTrafo3DStatus KaTrafo3d::RobustCalcByControlPointsAndTransform(KaPointList* out, KaPointList* outliers,
                                                                KaPointList* outlierControls,
                                                                const KaPointList& controls,
                                                                const KaPointList& measured, double maxError,
                                                                bool absolute, double weight, int minimum,
                                                                bool /*unused*/, int extraPoints,
                                                                int extraSampleSize, KaRandom15& random)
{
    assert(out);
    if (!out)
        return m_status = Trafo3DDegenerate;
    m_status = Trafo3DComputed;
    RobustSets sets(controls, measured);
    // The checks leave the worst point in the run's own lists, which end with it.
    const auto fail = [this](eTrafo3DStatus status) {
        m_worstPoint = nullptr;
        return m_status = status;
    };
    const int n = sets.commonIds.Size();
    if (n < minimum)
        return fail(Trafo3DTooFewPoints);
    const ControlIndex index(&sets.commonControls);
    if (!absolute)
        maxError *= sets.box.GetMax();
    const double threshold = maxError * maxError;

    if (RobustCalcAndCheckByControlPoints(index, &sets.commonMeasured, threshold, minimum) != RobustPassed) {
        if (n < minimum + extraPoints)
            return fail(Trafo3DTooFewPoints);
        const auto k = static_cast<std::uint32_t>(std::max(extraSampleSize + kSampleSize, 0));
        // Few points: every sample, so that a consensus that exists is found.
        const double samples = SampleCount(k, static_cast<std::uint32_t>(n), kEverySample);
        const bool everySample = samples <= kEverySample;
        const int iterations = std::clamp(2 * n, kMinIterations, kMaxRobustIterations);
        std::unique_ptr<KaGenerateRandomIndex> draw;
        EverySample every(k, static_cast<std::uint32_t>(n));
        std::set<std::uint32_t> best;
        KaPointList sample;
        for (int iteration = 0; everySample || iteration < iterations; ++iteration) {
            // A sample larger than the set: none at all.
            if (everySample && (samples < 1 || (iteration > 0 && !every.Next())))
                break;
            if (!everySample) {
                if (draw)
                    draw->Next();
                else
                    draw = std::make_unique<KaGenerateRandomIndex>(k, static_cast<std::uint32_t>(n), random);
            }
            for (std::uint32_t i : everySample ? every.Indices() : draw->GetIndices()) {
                if (KaPoint* p = sets.commonMeasured.Find(sets.commonIds[static_cast<int>(i)]))
                    sample.Add(sets.commonMeasured.Subtract(p));
            }
            if (RobustCalcAndCheckByControlPoints(index, &sample, threshold, minimum) == RobustPassed) {
                std::set<std::uint32_t> inliers;
                std::set<std::uint32_t> outlierIds;
                for (const KaPoint* p = sample.First(); p; p = p->NextConst())
                    inliers.insert(p->GetId());
                RobustTryAndAddPoints(inliers, outlierIds, threshold, index, &sets.commonMeasured);
                MoveByIds(sets.commonMeasured, sample, inliers);
                if (CalcByControlPoints(index, &sample, minimum, false) && inliers.size() > best.size())
                    best = std::move(inliers);
            }
            sample.MoveTo(&sets.commonMeasured);
            if (best.size() > kEnough * n)
                break;
        }
        if (best.empty())
            return fail(Trafo3DDegenerate);
        // The final fit is that of exactly the points within the maximum error of it: refit until the
        // good points are the fitted ones.
        for (int refit = 0; refit < kMaxRefits; ++refit) {
            MoveByIds(sets.commonMeasured, sample, best);
            const bool fitted = CalcByControlPoints(index, &sample, minimum, false);
            sample.MoveTo(&sets.commonMeasured);
            if (!fitted)
                return fail(m_status);
            std::set<std::uint32_t> good;
            std::set<std::uint32_t> bad;
            RobustTryAndAddPoints(good, bad, threshold, index, &sets.commonMeasured);
            if (good == best || static_cast<int>(good.size()) < minimum)
                break;
            best = std::move(good);
        }
        // The search moved the points about; the output keeps the measured list's order.
        RestoreOrder(sets.commonMeasured, sets.commonIds);
    }

    KaPointList good;
    KaPointList bad;
    KaPointList badControls;
    Transform(&good, &bad, &badControls, &sets.commonMeasured, maxError, index, weight);
    bad.MoveTo(outliers ? outliers : out);
    if (outlierControls)
        badControls.MoveTo(outlierControls);
    good.MoveTo(out);
    InPlaceTransform(&sets.measuredOnly);
    sets.measuredOnly.MoveTo(out);
    sets.controlOnly.MoveTo(out);
    return m_status = Trafo3DComputed;
}

eRobustStatus KaTrafo3d::RobustCalcAndCheckByControlPoints(const ControlIndex& controls, KaPointList* list,
                                                           double threshold, int minimum)
{
    if (!CalcByControlPoints(controls, list, minimum, false))
        return RobustFitFailed;
    return RobustCheckTransformQuality(controls, list, threshold);
}

eRobustStatus KaTrafo3d::RobustCheckTransformQuality(const ControlIndex& controls, KaPointList* list,
                                                     double threshold)
{
    const KaMatrix H = GetAsMatrix();
    Residuals residuals;
    for (KaPoint* p = list ? list->First() : nullptr; p; p = p->Next()) {
        KaPoint q(*p);
        H.PTrans3D(&q.x, &q.y, &q.z);
        Residuals::Residual r;
        if (const KaPoint* control = controls.Find(p->GetId()))
            r = Residuals::Residual(*control, q);
        r.WriteTo(*p);
        residuals.Track(p, r.Square());
        residuals.Add(r);
    }
    residuals.Store(*this);
    const double mean = m_rmsX * m_rmsX + m_rmsY * m_rmsY + m_rmsZ * m_rmsZ;
    const double largest = residuals.WorstSquare();
    if (mean > threshold)
        return largest > threshold ? RobustMeanAndMaxExceed : RobustMeanExceeds;
    return largest > threshold ? RobustMaxExceeds : RobustPassed;
}

void KaTrafo3d::RobustTryAndAddPoints(std::set<std::uint32_t>& inliers, std::set<std::uint32_t>& outliers,
                                      double threshold, const ControlIndex& controls, const KaPointList* list) const
{
    const KaMatrix H = GetAsMatrix();
    for (const KaPoint* p = list ? list->First() : nullptr; p; p = p->NextConst()) {
        const KaPoint* control = controls.Find(p->GetId());
        if (!control)
            continue;
        KaPoint q(*p);
        H.PTrans3D(&q.x, &q.y, &q.z);
        (Residuals::Residual(*control, q).Square() <= threshold ? inliers : outliers).insert(p->GetId());
    }
}
