/*
 * Fits a 3D similarity to pairs of points with equal ids and applies it to point lists. The fit
 * collects the pairs through an id index and solves them in closed form in FitSimilarity, whose
 * result reaches the members only on success. The list transforms read rotation, centroids and
 * scale back through GetAsMatrix, so those members must be set before a list is transformed. The
 * transforms that compare with controls gather their errors in a local Residuals object and store
 * the statistics at their end; the in-place transform leaves the statistics alone.
 */
#include "core/geometry/KaTrafo3d.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaTrafo3dResiduals.h"
#include "core/points/KaPointList.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// Elements of the centred coordinates below this are raised to it.
constexpr double kMinElement = 1e-10;
// Least sum of squares of the centred source coordinates, metres².
constexpr double kMinSpread = 1e-10;
// Compared with the absolute change of s between two steps, not with a change relative to s.
constexpr double kConverged = 1e-10;
constexpr int kMaxIterations = 200;
// Largest deviation of Rᵀ · R from the identity that still counts as a rotation.
constexpr double kOrthonormal = 1e-6;
// Least sine of the angle between the axis and the plane direction of a frame.
constexpr double kMinSine = 1e-10;

// Result of one fit, mapping x to t1 + scale · R · (x − t2): t2 is the source centroid, t1 the
// control centroid. The centroids are filled before the degenerate cases are detected, so after a
// failure the contents must not be used.
struct SimilarityFit {
    KaMatrix R{3, 3};
    KaVector t1{3};
    KaVector t2{3};
    double scale = 1.0;
};

// The cofactor matrix: row i is the cross product of the two other rows, in cyclic order. It equals
// (det A · A⁻¹)ᵀ for a regular A and stays right for a singular one.
KaMatrix Cofactors(const KaMatrix& A)
{
    KaMatrix C(3, 3);
    for (int i = 1; i <= 3; ++i) {
        // The cyclic indices give each cofactor its sign without a separate factor: i = 1, 2, 3
        // gives (j, k) = (2, 3), (3, 1), (1, 2).
        const int j = i % 3 + 1;
        const int k = j % 3 + 1;
        C[i][1] = A[j][2] * A[k][3] - A[j][3] * A[k][2];
        C[i][2] = A[j][3] * A[k][1] - A[j][1] * A[k][3];
        C[i][3] = A[j][1] * A[k][2] - A[j][2] * A[k][1];
    }
    return C;
}

// R is finite, orthonormal and no reflection.
bool IsRotation(const KaMatrix& R)
{
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // A NaN would pass the tolerance test below, because every comparison with it is
            // false.
            if (!std::isfinite(R[i][j]))
                return false;
        }
    }
    const KaMatrix RtR = R.Transpose() * R;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (std::abs(RtR[i][j] - (i == j ? 1.0 : 0.0)) > kOrthonormal)
                return false;
        }
    }
    // Rᵀ · R is the identity for a reflection too; only the sign of the determinant tells the two
    // apart.
    return R.Sarrus() > 0;
}

// Closed-form least-squares similarity from the source points to their controls (pairs in the same
// order): the scale is the sum of the singular values of A = T · Sᵀ / L, R the orthonormal factor of A's
// polar decomposition, both from the invariants of Aᵀ · A.
eTrafo3DStatus FitSimilarity(const std::vector<const KaPoint*>& source, const std::vector<const KaPoint*>& control,
                             bool unitScale, SimilarityFit& fit)
{
    const auto n = static_cast<std::int32_t>(source.size());
    // Reached when the caller's minimum is 0 or less; the centroids below would divide by 0.
    if (n == 0)
        return Trafo3DDegenerate;
    // One column per pair, one row per axis; matrix indices start at 1, the vectors at 0.
    KaMatrix S(3, n);
    KaMatrix T(3, n);
    for (std::int32_t k = 1; k <= n; ++k) {
        const KaPoint& s = *source[k - 1];
        const KaPoint& t = *control[k - 1];
        S[1][k] = s.x;
        S[2][k] = s.y;
        S[3][k] = s.z;
        T[1][k] = t.x;
        T[2][k] = t.y;
        T[3][k] = t.z;
    }
    for (int r = 1; r <= 3; ++r) {
        double sumS = 0, sumT = 0;
        for (std::int32_t k = 1; k <= n; ++k) {
            sumS += S[r][k];
            sumT += T[r][k];
        }
        fit.t2[r] = sumS / n;
        fit.t1[r] = sumT / n;
    }
    double L = 0;
    for (int r = 1; r <= 3; ++r) {
        for (std::int32_t k = 1; k <= n; ++k) {
            double& s = S[r][k];
            double& t = T[r][k];
            s -= fit.t2[r];
            t -= fit.t1[r];
            // The sign is lost here: −3e-11 becomes +1e-10. L sums the raised values.
            if (std::abs(s) < kMinElement)
                s = kMinElement;
            if (std::abs(t) < kMinElement)
                t = kMinElement;
            L += s * s;
        }
    }
    // Source points at one position leave about 3e-20 per point in L, far below the limit, and end
    // here before the division by L.
    if (std::abs(L) < kMinSpread)
        return Trafo3DDegenerate;

    // Dividing by the source spread L makes the sum of the singular values of A the least-squares
    // scale itself. Controls equal to the source give trace A = 1, controls twice as large give 2.
    const KaMatrix A = T * S.Transpose() / L;
    const double d = A.Sarrus();
    const KaMatrix M = A.Transpose() * A;
    const KaMatrix C = Cofactors(A);
    // With singular values a, b, c of A, tau is a² + b² + c² and iota is a²b² + a²c² + b²c². As
    // (ab + ac + bc)² = iota + 2 · d · (a + b + c), the sum s can be found without computing a, b
    // and c.
    const double tau = M[1][1] + M[2][2] + M[3][3];
    const double iota = M[1][1] * M[2][2] + M[1][1] * M[3][3] + M[2][2] * M[3][3] - M[1][2] * M[1][2]
                        - M[1][3] * M[1][3] - M[2][3] * M[2][3];

    // s = √(2 · √(2 · s · d + ι) + τ) from s = 1; a negative radicand means that the best orthogonal
    // factor is a reflection.
    double s = 1.0;
    double previous = 1.0;
    for (int iteration = 0;; ++iteration) {
        // Also ends the loop for NaN coordinates: they pass both radicand tests, and the
        // convergence test never holds for them.
        if (iteration > kMaxIterations)
            return Trafo3DDegenerate;
        // Example with a = b = c = 1/3: d = 1/27, iota = 1/27 and tau = 1/3, so inner = 1/9, outer
        // = 2/3 + 1/3 = 1 and s = 1, which converges in the first step.
        const double inner = 2 * previous * d + iota;
        if (inner < 0)
            return Trafo3DDegenerate;
        const double outer = 2 * std::sqrt(inner) + tau;
        if (outer < 0)
            return Trafo3DDegenerate;
        s = std::sqrt(outer);
        if (std::abs(s - previous) <= kConverged)
            break;
        previous = s;
    }

    const double sigma = s;
    // For a proper rotation D equals −(a + b)(b + c)(c + a) / sigma. It stays away from 0 when one
    // singular value is 0, as for points in a plane, but nears 0 when two are, as for points on a
    // line.
    const double D = d / sigma - (sigma * sigma - tau) / 2;
    const double k = (sigma * sigma + tau) / 2;
    KaMatrix I(3, 3);
    I.SetIdent();
    // Gives R = A · P⁻¹ for the polar factor P without inverting P, which is singular for points
    // in a plane. In the example with a = b = c = 1/3, D = −8/27 and k = 2/3; for A = I/3 the
    // bracket is −5/27 − 3/27 = −8/27 on the diagonal, so R = I.
    fit.R = (A * (M - I * k) - C * sigma) / D / sigma;
    // A vanishing D is not tested before the division; it shows here as a matrix that is not
    // finite or not orthonormal.
    if (!IsRotation(fit.R))
        return Trafo3DDegenerate;
    fit.scale = unitScale ? 1.0 : s;
    return Trafo3DComputed;
}

// Coordinates whose control flag the control point has take its values.
void TakeControlledCoordinates(KaPoint& point, const KaPoint& control)
{
    if (control.IsXControlPoint())
        point.x = control.x;
    if (control.IsYControlPoint())
        point.y = control.y;
    if (control.IsZControlPoint())
        point.z = control.z;
}

// Copies all 16 elements, shifting from the matrix's indices 1 to 4 to the map's 0 to 3, so
// H[1][4] becomes map[0][3].
KaAffinMap3d AsAffinMap(const KaMatrix& H)
{
    KaAffinMap3d map;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            map[r][c] = H[r + 1][c + 1];
    }
    return map;
}

} // namespace

KaTrafo3d::KaTrafo3d() = default;

KaTrafo3d::KaTrafo3d(const KaTrafo3d& other) = default;

KaTrafo3d& KaTrafo3d::operator=(const KaTrafo3d& other) = default;

KaTrafo3d::~KaTrafo3d() = default;

bool KaTrafo3d::CalcByControlPoints(const ControlIndex& controls, const KaPointList* source, int minimum,
                                    bool unitScale)
{
    m_status = Trafo3DTooFewPoints;
    m_used = 0;
    std::vector<const KaPoint*> matched;
    std::vector<const KaPoint*> matchedControls;
    if (source) {
        std::set<std::uint32_t> seen;
        for (const KaPoint* p = source->First(); p; p = p->NextConst()) {
            const KaPoint* control = controls.Find(p->GetId());
            // An id enters seen only when it has a control, and a failed insert drops a repeated
            // id. Both vectors grow together, which keeps entry k of one paired with entry k of
            // the other.
            if (control && seen.insert(p->GetId()).second) {
                matched.push_back(p);
                matchedControls.push_back(control);
            }
        }
    }
    // Set before the tests, so the count is also right for a fit that is refused.
    m_used = static_cast<int>(matched.size());
    if (!source || m_used < minimum)
        return false;

    // The fit works on a local result: on failure only m_status and m_used have changed.
    SimilarityFit fit;
    m_status = FitSimilarity(matched, matchedControls, unitScale, fit);
    if (m_status != Trafo3DComputed)
        return false;
    m_R = fit.R;
    m_t1 = fit.t1;
    m_t2 = fit.t2;
    m_scale = fit.scale;
    return true;
}

// Builds the index for this one call; for repeated fits against the same controls the overload
// above can reuse one index.
bool KaTrafo3d::CalcByControlPoints(const KaPointList* controls, const KaPointList* source, int minimum,
                                    bool unitScale)
{
    const ControlIndex index(controls);
    return CalcByControlPoints(index, source, minimum, unitScale);
}

double KaTrafo3d::CalcScale(const KaVector& a, const KaVector& b, double distance)
{
    const double length = (a - b).Abs();
    return length == 0.0 ? 1e-10 : distance / length;
}

void KaTrafo3d::GetCommonIds(KaIdTable& ids, const KaPointList* a, const KaPointList* b)
{
    // Cleared before the null test, so a missing list gives an empty table and not the previous
    // ids.
    ids.Clear();
    if (!a || !b)
        return;
    const ControlIndex index(a);
    for (const KaPoint* p = b->First(); p; p = p->NextConst()) {
        if (index.Find(p->GetId()))
            ids.Add(p->GetId());
    }
}

bool KaTrafo3d::unvect(const KaVector& p0, const KaVector& p1, const KaVector& p2, KaMatrix* frame)
{
    const KaVector u = p1 - p0;
    const KaVector c = p2 - p0;
    const double lengths = u.Abs() * c.Abs();
    // |u × c| / (|u| · |c|) is the sine of the angle at p0. The negated comparisons also reject
    // NaN, and the length test comes first to avoid dividing by 0.
    if (!frame || !(lengths > 0) || !((u % c).Abs() / lengths >= kMinSine))
        return false;
    bool ok = false;
    frame->MakeRotMatrix(p0, p1, p2, &ok);
    return ok;
}

bool KaTrafo3d::Transform(KaPointList& out, const KaPointList& in, const ControlIndex& controls, bool sort)
{
    const KaMatrix H = GetAsMatrix();
    Residuals residuals;
    // Empties out before in is read, so the two must be different lists.
    out.Destroy();
    out.SetNotify(false);

    std::set<std::uint32_t> matched;
    std::unordered_set<const KaPoint*> transformed;
    for (const KaPoint* p = in.First(); p; p = p->NextConst()) {
        KaPoint q(*p);
        H.PTrans3D(&q.x, &q.y, &q.z);
        Residuals::Residual r;
        if (const KaPoint* control = controls.Find(p->GetId())) {
            // The residual must be taken before the coordinates are replaced, or it would be 0 on
            // each controlled axis. With a transformed x of 10.02 and a control x of 10.00, dx is
            // −0.02 although x ends as 10.00.
            r = Residuals::Residual(*control, q);
            TakeControlledCoordinates(q, *control);
            matched.insert(control->GetId());
        }
        // Flag, residual and worst-point tracking go to the point in the list, since q ends with
        // this pass.
        KaPoint* added = out.Add(q);
        added->SetFlag(kFlagTransformed);
        r.WriteTo(*added);
        transformed.insert(added);
        residuals.Track(added, r.Square());
        residuals.Add(r);
    }

    const auto* controlList = controls.GetList();
    // Equal counts mean that no control is left over, which saves the pass over the control list.
    if (controlList && static_cast<int>(matched.size()) != controls.GetCount()) {
        for (const KaPoint* c = controlList->First(); c; c = c->NextConst()) {
            if (!matched.count(c->GetId()))
                out.Add(*c);
        }
    }

    if (sort) {
        out.SetNotify(true);
        out.SortById();
        // A later point of a repeated id is deleted by the sort: the worst point is then the worst of
        // the transformed points that stayed.
        if (residuals.Worst() && !out.IsPtrInList(residuals.Worst())) {
            KaPoint* worst = nullptr;
            double worstSquare = 0;
            for (KaPoint* p = out.First(); p; p = p->Next()) {
                const double square = p->dx * p->dx + p->dy * p->dy + p->dz * p->dz;
                // Copied controls bring along their own dx, dy, dz, which are no residuals of this
                // transform, so only addresses recorded above compete. Those of deleted points are
                // never dereferenced.
                if (transformed.count(p) && square > worstSquare) {
                    worstSquare = square;
                    worst = p;
                }
            }
            residuals.SetWorst(worst, worstSquare);
        }
    }
    residuals.Store(*this);
    return true;
}

bool KaTrafo3d::Transform(KaPointList& out, const KaPointList& in, const KaPointList* controls, bool sort)
{
    const ControlIndex index(controls);
    return Transform(out, in, index, sort);
}

// Hands over the point objects themselves, each to exactly one of good and bad. Neither may be the
// same list as in, because the loop runs until in is empty.
bool KaTrafo3d::Transform(KaPointList* good, KaPointList* bad, KaPointList* badControls, KaPointList* in,
                          double maxError, const ControlIndex& controls, double weight)
{
    if (!good || !bad || !in)
        return false;
    const KaMatrix H = GetAsMatrix();
    const double w = std::clamp(weight, 0.0, 1.0);
    // Squared once to compare with squared residuals: 0.05 m gives 0.0025. A residual exactly at
    // the limit is still good.
    const double threshold = maxError * maxError;
    Residuals residuals;
    while (KaPoint* p = in->SubtractFirst()) {
        H.PTrans3D(&p->x, &p->y, &p->z);
        Residuals::Residual r;
        const KaPoint* control = controls.Find(p->GetId());
        if (control) {
            r = Residuals::Residual(*control, *p);
            // With w = 0.25, a transformed x of 10.00 and a control x of 10.08 give 10.02. The
            // residual, taken before, stays 0.08, so the weight has no influence on the outlier
            // test.
            p->x = (1 - w) * p->x + w * control->x;
            p->y = (1 - w) * p->y + w * control->y;
            p->z = (1 - w) * p->z + w * control->z;
            TakeControlledCoordinates(*p, *control);
            p->SetControlFlags(control->GetControlFlags());
        } else {
            p->SetControlFlags(0);
        }
        p->SetFlag(kFlagTransformed);
        r.WriteTo(*p);
        // Tracked before the split, so the worst point may lie in bad, while only good points
        // enter the sums.
        residuals.Track(p, r.Square());
        if (r.Square() > threshold) {
            p->SetFlag(kFlagOutlier);
            bad->Add(p);
            if (control && badControls)
                badControls->Add(*control);
        } else {
            good->Add(p);
            residuals.Add(r);
        }
    }
    residuals.Store(*this);
    return true;
}

bool KaTrafo3d::InPlaceTransform(KaPointList* list)
{
    if (!list)
        return false;
    const KaMatrix H = GetAsMatrix();
    const KaAffinMap3d normals = AsAffinMap(H).NormalTransformMap();
    for (KaPoint* p = list->First(); p; p = p->Next()) {
        p->ClearFlag(kFlagTransformed | kFlagOutlier);
        H.PTrans3D(&p->x, &p->y, &p->z);
        p->SetControlFlags(0);
        // The residuals are multiplied by the scale before the map, the v-values below are not.
        const KaVector3d d = normals.Transform(m_scale * p->dx, m_scale * p->dy, m_scale * p->dz);
        p->dx = d.x();
        p->dy = d.y();
        p->dz = d.z();
        const KaVector3d v = normals.Transform(p->vx, p->vy, p->vz);
        p->vx = static_cast<float>(v.x());
        p->vy = static_cast<float>(v.y());
        p->vz = static_cast<float>(v.z());
    }
    return true;
}
