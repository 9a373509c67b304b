/*
 * Fits a plane to the points that pass the filter and reports how well they match it. The public
 * entry points lead to CalcPlaneFromFilteredPoints, which copies the accepted points into
 * m_filtered and hands them to CalcKaPlane. There Approximate finds three usable points, and with
 * more than three Adjust replaces its plane by the least-squares one and CalcSigma supplies the
 * distances. Residuals arise on the copies, so CalcResiduals has to carry them back to the
 * caller's list.
 */
#include "core/geometry/KaCalcPlane.h"

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaPrincipalAxes.h"
#include "core/geometry/KaVector.h"
#include "core/logging/KaLogfile.h"
#include "core/objects/KaFilter.h"
#include "core/objects/KaSortHelper.h"
#include "core/points/KaPointRWMask.h"
#include "core/util/KaString.h"

#include <cmath>
#include <locale>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace calc_plane {
namespace {

// Coordinate differences below this are no difference.
constexpr double kSamePoint = 1e-10;
// Three points whose directions from the first have a larger |cos| lie on one line.
constexpr double kCollinearCosine = 0.9999996;
// Below this sine of their angle two directions are parallel within rounding: even an accepted degenerate
// point gives no plane then.
constexpr double kRoundingSine = 1e-12;

KaPoint3d Column(const KaMatrix& m, int c) { return {m.GetElem(1, c), m.GetElem(2, c), m.GetElem(3, c)}; }

} // namespace
} // namespace calc_plane

KaCalcPlane::KaCalcPlane() = default;

// The filter has a single owner and is left out of the copy. The members are listed by hand, so a
// new one has to be added here and in the assignment.
KaCalcPlane::KaCalcPlane(const KaCalcPlane& other)
    : m_plane(other.m_plane), m_sigma0(other.m_sigma0), m_status(other.m_status),
      m_pointsInPlane(other.m_pointsInPlane), m_pointDistance(other.m_pointDistance), m_filtered(other.m_filtered),
      m_anchor{other.m_anchor[0], other.m_anchor[1], other.m_anchor[2]}, m_acceptDegenerate(other.m_acceptDegenerate)
{
}

KaCalcPlane& KaCalcPlane::operator=(const KaCalcPlane& other)
{
    // Without this check, assigning an object to itself would release its own filter below.
    if (&other == this)
        return *this;
    m_plane = other.m_plane;
    m_sigma0 = other.m_sigma0;
    m_status = other.m_status;
    m_pointsInPlane = other.m_pointsInPlane;
    m_pointDistance = other.m_pointDistance;
    m_filter.reset();
    m_filtered = other.m_filtered;
    for (int i = 0; i < 3; ++i)
        m_anchor[i] = other.m_anchor[i];
    m_acceptDegenerate = other.m_acceptDegenerate;
    return *this;
}

KaCalcPlane::~KaCalcPlane() = default;

bool KaCalcPlane::CalcPlaneFromFilteredPoints(KaPointList* list, bool calcResiduals, bool acceptDegenerate)
{
    m_acceptDegenerate = acceptDegenerate;
    m_filtered.Destroy();
    if (IsValidPointer(list)) {
        for (KaPoint* point = list->First(); point; point = point->Next()) {
            // Cleared before the copy is taken and for rejected points too, so no residual of an
            // earlier fit survives in list.
            point->dx = point->dy = point->dz = 0;
            if (!m_filter || m_filter->Test(point))
                m_filtered.Add(*point);
        }
    }
    if (!CalcKaPlane(&m_filtered))
        return false;
    return calcResiduals ? CalcResiduals(list) : true;
}

bool KaCalcPlane::CalcPlane(const KaPoint* p1, const KaPoint* p2, const KaPoint* p3, bool acceptDegenerate)
{
    KaPointList list;
    // The fit works on copies, so the caller's points do not receive residuals. Fewer than three
    // non-null pointers end in TooLessPoints.
    for (const KaPoint* point : {p1, p2, p3}) {
        if (point)
            list.Add(*point);
    }
    return CalcPlaneFromFilteredPoints(&list, true, acceptDegenerate);
}

bool KaCalcPlane::CalcParallelPlane(int type)
{
    KaPointList list;
    list.Add(new KaPoint(1, 0, 0, 0));
    switch (type) {
    case 4:
        list.Add(new KaPoint(2, 1, 0, 0));
        list.Add(new KaPoint(3, 0, 1, 0));
        break;
    case 5:
        list.Add(new KaPoint(2, 0, 1, 0));
        list.Add(new KaPoint(3, 0, 0, 1));
        break;
    case 6:
        list.Add(new KaPoint(2, 1, 0, 0));
        list.Add(new KaPoint(3, 0, 0, 1));
        break;
    default:
        break;
    }
    return FitUnfiltered(list);
}

bool KaCalcPlane::CalcNormalPlane(const KaPlane* plane, const KaPoint& p1, const KaPoint& p2)
{
    if (!plane)
        return false;
    KaPointList list;
    list.Add(p1);
    list.Add(p2);
    // The third point is p1 moved along the normal of plane. For the xy plane, p1 = (0, 0, 0) and
    // p2 = (5, 0, 0) it is one unit above or below p1, which gives the xz plane. If p1 to p2 runs
    // along the normal itself, the three points are on one line and the fit fails.
    list.Add(new KaPoint(0, p1.x + plane->A(), p1.y + plane->B(), p1.z + plane->C()));
    return FitUnfiltered(list);
}

bool KaCalcPlane::CalcNormalPlane(int type, const KaPoint& p1, const KaPoint& p2)
{
    KaCalcPlane coordinatePlane;
    coordinatePlane.CalcParallelPlane(type);
    return CalcNormalPlane(coordinatePlane.GetPlanePtr(), p1, p2);
}

void KaCalcPlane::SetCooFilter(KaFilter* filter) { m_filter.reset(filter); }

const char* KaCalcPlane::GetKaPlaneStatusAsText() const
{
    switch (m_status) {
    case StatusOk:
        return "KaCalcPlane::StatusOk";
    case TooLessPoints:
        return "KaCalcPlane::TooLessPoints";
    case BadPointDistrib:
        return "KaCalcPlane::BadPointDistrib";
    case BadApproximate:
        return "KaCalcPlane::BadApproximate";
    }
    return "KaCalcPlane::Unknown Status";
}

void KaCalcPlane::WriteLogfile(KaLogfile& logfile)
{
    static constexpr eKaPointRWMask kColumns[] = {KaPointRWId, KaPointRWName, KaPointRWX, KaPointRWY,
                                                  KaPointRWZ,  KaPointRWDs,   KaPointRWEnd};
    logfile << "3D PLANE DEFINITION" << '\n' << '\n';
    m_filtered.SetMask(kColumns);
    logfile << '\n' << m_filtered.GetMask() << '\n';
    m_filtered.Write(logfile);
    logfile << '\n' << '\n';
}

void KaCalcPlane::WriteLogfile(const std::wstring& fileName)
{
    KaLogfile logfile(fileName);
    // Keeps the decimal point in the numbers whatever the global locale is.
    logfile.imbue(std::locale::classic());
    WriteLogfile(logfile);
}

bool KaCalcPlane::CalcKaPlane(KaPointList* list)
{
    // Cleared before the first check, so a failed run keeps the old plane but not its quality
    // figures.
    m_pointDistance = 0;
    m_sigma0 = 0;
    if (!list || !list->CountMoreThan(2)) {
        m_status = TooLessPoints;
        return false;
    }
    const int n = list->Count();
    // Rows 1 to 3 hold the coordinates and row 4 receives the distances. Columns count from 1 in
    // list order, which is how the loop further down finds each point's distance again.
    KaMatrix m(4, n);
    int c = 1;
    for (const KaPoint* point = list->First(); point; point = point->NextConst(), ++c) {
        m.SetElem(1, c, point->x);
        m.SetElem(2, c, point->y);
        m.SetElem(3, c, point->z);
    }
    // A failed run keeps the previous plane.
    const KaPlane previous = m_plane;
    if (!Approximate(m))
        return false;
    // Three points determine the plane exactly, so there is nothing to adjust and sigma0 stays 0.
    if (n > 3) {
        // Approximate has already overwritten m_plane at this stage, so a failure here must
        // restore it.
        if (!Adjust(m)) {
            m_plane = previous;
            return false;
        }
        m_sigma0 = CalcSigma(m);
    }

    // Notification is off while the list is rebuilt, so that observers hear of one change at the
    // end and not of half-filled states.
    m_pointsInPlane.SetNotify(false);
    m_pointsInPlane.Destroy();
    c = 1;
    for (KaPoint* point = list->First(); point; point = point->Next(), ++c) {
        if (n == 3) {
            point->dx = point->dy = point->dz = point->r1 = 0;
            m_pointsInPlane.Add(*point);
            continue;
        }
        // The normal has unit length, so r times the normal leads from the plane to the point.
        // With normal (0, 0, 1) and r = 0.02, dz is 0.02, and subtracting it from the copy puts
        // that on the plane.
        const double r = m.GetElem(4, c);
        point->r1 = r;
        point->dx = r * m_plane.A();
        point->dy = r * m_plane.B();
        point->dz = r * m_plane.C();
        m_pointDistance += r * r;
        KaPoint* projected = m_pointsInPlane.Add(*point);
        projected->x -= point->dx;
        projected->y -= point->dy;
        projected->z -= point->dz;
    }
    // Not divided by the number of points, unlike sigma0: four points each 0.01 off give 0.02 here
    // and 0.01 there.
    m_pointDistance = std::sqrt(m_pointDistance);
    m_pointsInPlane.SetNotify(true);
    m_pointsInPlane.NotifyChanged(nullptr, nullptr);
    m_status = StatusOk;
    return true;
}

bool KaCalcPlane::Approximate(KaMatrix& m)
{
    const int n = m.GetSpalten();
    const KaPoint3d first = calc_plane::Column(m, 1);
    m_anchor[0] = 0;

    KaVector3d d1;
    int second = 2;
    // Skips points that coincide with the first one, as they give no direction.
    for (; second <= n; ++second) {
        d1 = calc_plane::Column(m, second) - first;
        if (!d1.IsDegenerate(calc_plane::kSamePoint))
            break;
    }
    // Also true when the last point is the first one to differ, since no third point remains after
    // it.
    if (second >= n) {
        m_status = BadPointDistrib;
        return false;
    }
    m_anchor[1] = second;

    KaVector3d d2;
    bool rejected = true;
    int third = second;
    // Ends at the first point clearly off the line, or at the last column. In the latter case d2
    // belongs to the last point, which is the one used when degenerate points are accepted.
    while (rejected && third < n) {
        d2 = calc_plane::Column(m, ++third) - first;
        const double lengths = d1.Norm() * d2.Norm();
        // Very short directions count as collinear, which also avoids dividing by nearly 0.
        const double cosine = lengths > calc_plane::kSamePoint ? d1.dot(d2) / lengths : 1;
        rejected = d2.IsDegenerate(calc_plane::kSamePoint) || std::fabs(cosine) > calc_plane::kCollinearCosine;
    }
    m_anchor[2] = third;
    const KaVector3d normal = d1.cross(d2);
    const double length = normal.Norm();
    // Accepting degenerate points waives only the cosine limit. The cross product must still stand
    // out from rounding and be finite, because the normal is divided by its length.
    if ((rejected && !m_acceptDegenerate) || !(length > calc_plane::kRoundingSine * d1.Norm() * d2.Norm())
        || !std::isfinite(length)) {
        m_status = BadPointDistrib;
        return false;
    }
    m_plane.A() = normal.x() / length;
    m_plane.B() = normal.y() / length;
    m_plane.C() = normal.z() / length;
    // Makes the first point satisfy Ax + By + Cz + D = 0: with normal (0, 0, 1) and first point
    // (0, 0, 5), D is -5.
    m_plane.D() = -first.AsVector().dot(normal) / length;
    return true;
}

bool KaCalcPlane::Adjust(KaMatrix& m)
{
    // Total least squares: the plane through the centre of the points, normal to the axis of their
    // smallest spread, so that the residuals are the points' distances from it whatever the order of the
    // points and wherever the plane lies and faces.
    KaPrincipalAxes axes;
    for (int c = 1; c <= m.GetSpalten(); ++c)
        axes.Add(m.GetElem(1, c), m.GetElem(2, c), m.GetElem(3, c));
    // Points on one line within rounding leave the normal undetermined.
    if (!axes.Compute() || !(axes.Spread(1) > calc_plane::kRoundingSine * axes.Spread(0))) {
        m_status = BadPointDistrib;
        return false;
    }
    const KaVector3d& normal = axes.Axis(2);
    m_plane.A() = normal.x();
    m_plane.B() = normal.y();
    m_plane.C() = normal.z();
    // The largest normal component positive.
    const double largest[3] = {m_plane.A(), m_plane.B(), m_plane.C()};
    // NormComp reads m_plane, so the normal has to be stored before this test. The normal (0, 0.6,
    // -0.8) has its largest component negative and becomes (0, -0.6, 0.8).
    if (largest[NormComp()] < 0) {
        m_plane.A() = -m_plane.A();
        m_plane.B() = -m_plane.B();
        m_plane.C() = -m_plane.C();
    }
    const KaPoint3d& centre = axes.Centre();
    // Computed after the possible flip, since D has to match the final sign of the normal.
    m_plane.D() = -(m_plane.A() * centre.x() + m_plane.B() * centre.y() + m_plane.C() * centre.z());
    return true;
}

int KaCalcPlane::NormComp() const
{
    // Components within rounding of each other count as equal; ties go to the later axis.
    constexpr double kTie = 1e-9;
    const double a = std::fabs(m_plane.A()), b = std::fabs(m_plane.B()), c = std::fabs(m_plane.C());
    // The margin stops rounding from deciding between equal components, which could otherwise turn
    // the normal round. With 0.707, 0.707 and 0 the first test fails and the y axis is chosen.
    if (a > b + kTie && a > c + kTie)
        return 0;
    if (b > c + kTie)
        return 1;
    return 2;
}

double KaCalcPlane::CalcSigma(KaMatrix& m)
{
    const int n = m.GetSpalten();
    // Distances taken from the centre of the points, where the plane's offset is one small number.
    double centre[3] = {0, 0, 0};
    for (int c = 1; c <= n; ++c) {
        for (int r = 0; r < 3; ++r)
            centre[r] += m.GetElem(r + 1, c) / n;
    }
    // With large coordinates the products are large and nearly cancel, which costs digits.
    // Differences from the centre are small, so their part of the distance stays precise.
    const double offset = m_plane.FastDist(centre[0], centre[1], centre[2]);
    double sum = 0;
    for (int c = 1; c <= n; ++c) {
        const double r = offset + m_plane.A() * (m.GetElem(1, c) - centre[0])
                         + m_plane.B() * (m.GetElem(2, c) - centre[1]) + m_plane.C() * (m.GetElem(3, c) - centre[2]);
        // CalcKaPlane reads this row afterwards to set the residuals, so this call has to come
        // before its point loop.
        m.SetElem(4, c, r);
        sum += r * r;
    }
    return std::sqrt(sum / n);
}

bool KaCalcPlane::CalcResiduals(KaPointList* list)
{
    if (!list)
        return false;
    const KaSortHelper<KaPoint> fitted(&m_filtered);
    for (KaPoint* point = list->First(); point; point = point->Next()) {
        // Points that the filter rejected normally have no match and keep the zeros set before the
        // fit.
        if (const KaPoint* match = fitted.Find(point->GetId())) {
            point->dx = match->dx;
            point->dy = match->dy;
            point->dz = match->dz;
        }
    }
    list->NotifyChanged(nullptr, nullptr);
    return true;
}

bool KaCalcPlane::FitUnfiltered(KaPointList& list)
{
    // The list holds points built for the construction, which the user's filter might reject. The
    // filter is put back whether or not the fit succeeds.
    std::unique_ptr<KaFilter> filter = std::move(m_filter);
    const bool fitted = CalcPlaneFromFilteredPoints(&list, true, false);
    m_filter = std::move(filter);
    return fitted;
}
