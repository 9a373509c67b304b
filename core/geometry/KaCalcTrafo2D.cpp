#include "core/geometry/KaCalcTrafo2D.h"

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaRegion.h"
#include "core/geometry/KaVector.h"
#include "core/objects/KaSortHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace calc_trafo_2d {
namespace {

// The ten terms of the cubic polynomial at (x, y).
std::array<double, 10> PolynomialTerms(double x, double y)
{
    return {1.0, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y};
}

void Fill(KaVector& row, std::initializer_list<double> values)
{
    std::int32_t i = 1;
    for (double v : values)
        row[i++] = v;
}

struct Pair {
    const KaPoint* source;
    const KaPoint* control;
};

// The points of list that have a control point, each with the first control point of its id.
std::vector<Pair> Pairs(const KaPointList& list, const KaPointList& controls)
{
    const KaSortHelper<KaPoint> partners(&controls);
    std::vector<Pair> pairs;
    for (const KaPoint* p = list.First(); p; p = p->NextConst()) {
        if (const KaPoint* q = partners.Find(p->GetId()))
            pairs.push_back({p, q});
    }
    return pairs;
}

// Least squares over the pairs: rows(x, y, X, Y, rowX, rowY) fills the two observations (coefficients,
// then the observed value) of source (x, y) and control (X, Y). False, leaving solution as it was, for
// fewer than minPairs pairs or singular normal equations.
template <class Rows>
bool Solve(const std::vector<Pair>& pairs, std::int32_t unknowns, std::size_t minPairs, Rows rows,
           KaVector* solution)
{
    if (pairs.size() < minPairs)
        return false;
    KaMatrix normal(unknowns + 1, 2 * unknowns + 1);
    for (std::int32_t i = 1; i <= unknowns; ++i)
        normal.SetElem(i, unknowns + 1 + i, 1.0);
    KaVector rowX(unknowns + 1), rowY(unknowns + 1);
    for (const Pair& pair : pairs) {
        rows(pair.source->x, pair.source->y, pair.control->x, pair.control->y, rowX, rowY);
        normal.CalcNGLAN(rowX);
        normal.CalcNGLAN(rowY);
    }
    int status = 1;
    normal.Cholesky(solution, &status);
    return status == 0;
}

// The control points of all pairs are one point: their spread is below kSamePoint of their size, where
// what a fit leaves of a scale is rounding.
bool OneControlPoint(const std::vector<Pair>& pairs)
{
    constexpr double kSamePoint = 1e-12;
    const KaPoint& first = *pairs.front().control;
    double spread = 0, size = std::hypot(first.x, first.y);
    for (const Pair& pair : pairs) {
        spread = std::max(spread, std::hypot(pair.control->x - first.x, pair.control->y - first.y));
        size = std::max(size, std::hypot(pair.control->x, pair.control->y));
    }
    return spread <= kSamePoint * size;
}

} // namespace
} // namespace calc_trafo_2d

KaCalcTrafo2D::KaCalcTrafo2D() : m_ppList(&m_ownList), m_actList(&m_ownList) {}

KaCalcTrafo2D::KaCalcTrafo2D(KaPointList* ppList) : m_ppList(Own(ppList)), m_actList(&m_ownList) {}

KaCalcTrafo2D::KaCalcTrafo2D(const KaCalcTrafo2D& other) : KaTrafo2d(other), m_ownList(other.m_ownList)
{
    CopyFrom(other);
}

KaCalcTrafo2D& KaCalcTrafo2D::operator=(const KaCalcTrafo2D& other)
{
    if (this != &other) {
        KaTrafo2d::operator=(other);
        m_ownList = other.m_ownList;
        CopyFrom(other);
    }
    return *this;
}

KaCalcTrafo2D::~KaCalcTrafo2D() = default;

void KaCalcTrafo2D::CopyFrom(const KaCalcTrafo2D& other)
{
    const auto mine = [&](KaPointList* list) { return list == &other.m_ownList ? &m_ownList : list; };
    m_ppList = mine(other.m_ppList);
    m_actList = mine(other.m_actList);
    m_maxError = other.m_maxError;
    m_residualX = other.m_residualX;
    m_residualY = other.m_residualY;
    m_scale = other.m_scale;
}

void KaCalcTrafo2D::Init()
{
    m_residualX = 0;
    m_residualY = 0;
    m_scale = 1.0;
}

void KaCalcTrafo2D::SetPPList(KaPointList* list) { m_ppList = Own(list); }

void KaCalcTrafo2D::SetActList(KaPointList* list) { m_actList = Own(list); }

bool KaCalcTrafo2D::CalcTrafoHelmert(KaPointList* list)
{
    KaVector x(4);
    const auto rows = [](double px, double py, double X, double Y, KaVector& rowX, KaVector& rowY) {
        calc_trafo_2d::Fill(rowX, {1, 0, px, -py, X});
        calc_trafo_2d::Fill(rowY, {0, 1, py, px, Y});
    };
    if (!list)
        return false;
    const std::vector<calc_trafo_2d::Pair> pairs = calc_trafo_2d::Pairs(*list, *m_ppList);
    if (!calc_trafo_2d::Solve(pairs, 4, 2, rows, &x))
        return false;
    Set(x[1], x[3], x[2], x[4]);
    const double s = std::hypot(x[3], x[4]);
    if (!(s > 0) || calc_trafo_2d::OneControlPoint(pairs))
        return false;
    m_scale = 1.0 / s;
    return true;
}

bool KaCalcTrafo2D::CalcTrafoAffin(KaPointList* list)
{
    KaVector x(6);
    const auto rows = [](double px, double py, double X, double Y, KaVector& rowX, KaVector& rowY) {
        calc_trafo_2d::Fill(rowX, {1, px, py, 0, 0, 0, X});
        calc_trafo_2d::Fill(rowY, {0, 0, 0, 1, px, py, Y});
    };
    if (!list || !calc_trafo_2d::Solve(calc_trafo_2d::Pairs(*list, *m_ppList), 6, 3, rows, &x))
        return false;
    Set(x[1], x[2], x[3], x[4], x[5], x[6]);
    return true;
}

bool KaCalcTrafo2D::CalcTrafoProjectiv(KaPointList* list)
{
    KaVector x(8);
    // X · (c6·x + c7·y + 1) = c0·x + c1·y + c2, and so for Y.
    const auto rows = [](double px, double py, double X, double Y, KaVector& rowX, KaVector& rowY) {
        calc_trafo_2d::Fill(rowX, {px, py, 1, 0, 0, 0, -X * px, -X * py, X});
        calc_trafo_2d::Fill(rowY, {0, 0, 0, px, py, 1, -Y * px, -Y * py, Y});
    };
    if (!list || !calc_trafo_2d::Solve(calc_trafo_2d::Pairs(*list, *m_ppList), 8, 4, rows, &x))
        return false;
    SetType(KaTrafo2DProjektiv);
    for (int i = 0; i < 8; ++i)
        SetCoefficient(i, x[i + 1]);
    return true;
}

bool KaCalcTrafo2D::CalcTrafoPolynom(KaPointList* list)
{
    KaVector x(20);
    const auto rows = [](double px, double py, double X, double Y, KaVector& rowX, KaVector& rowY) {
        const std::array<double, 10> t = calc_trafo_2d::PolynomialTerms(px, py);
        for (std::int32_t k = 0; k < 10; ++k) {
            rowX[k + 1] = t[static_cast<std::size_t>(k)];
            rowX[k + 11] = 0;
            rowY[k + 1] = 0;
            rowY[k + 11] = t[static_cast<std::size_t>(k)];
        }
        rowX[21] = X;
        rowY[21] = Y;
    };
    if (!calc_trafo_2d::Solve(calc_trafo_2d::Pairs(*OrAct(list), *m_ppList), 20, 10, rows, &x))
        return false;
    SetType(KaTrafo2DPolynomial);
    for (int i = 0; i < 20; ++i)
        SetCoefficient(i, x[i + 1]);
    return true;
}

bool KaCalcTrafo2D::CalcTrafoHelmert(double a, int n, double b, int m)
{
    SetType(KaTrafo2DHelmert);
    SetCoefficient(0, -a / 2);
    SetCoefficient(2, -b / 2);
    SetCoefficient(1, n != 0 ? a / n : 0.0);
    SetCoefficient(3, m != 0 ? b / m : 0.0);
    return true;
}

template <class Residual>
void KaCalcTrafo2D::Residuals(KaPointList& list, Residual residual)
{
    const KaSortHelper<KaPoint> partners(m_ppList);
    double sumX = 0, sumY = 0;
    int pairs = 0;
    for (KaPoint* p = list.First(); p; p = p->Next()) {
        double xt = p->x, yt = p->y;
        Transform(&xt, &yt);
        p->dx = p->dy = 0;
        const KaPoint* q = partners.Find(p->GetId());
        if (!q)
            continue;
        const double vx = xt - q->x;
        const double vy = yt - q->y;
        residual(*p, vx, vy);
        sumX += vx * vx;
        sumY += vy * vy;
        ++pairs;
    }
    m_residualX = pairs > 0 ? std::sqrt(sumX / pairs) : 0.0;
    m_residualY = pairs > 0 ? std::sqrt(sumY / pairs) : 0.0;
}

bool KaCalcTrafo2D::CalcResiduals(KaPointList* list)
{
    std::uint32_t worst = 0;
    double worstSq = 0;
    Residuals(*OrAct(list), [&](KaPoint& p, double vx, double vy) {
        p.dx = vx;
        p.dy = vy;
        if (vx * vx + vy * vy > worstSq) {
            worstSq = vx * vx + vy * vy;
            worst = p.GetId();
        }
        p.SetFlag(kResidualFlag);
    });
    m_maxError = worst;
    return true;
}

void KaCalcTrafo2D::CalcResiduals(double& maxX, double& maxY, int& countWithin, double tolerance, KaPointList* list)
{
    maxX = maxY = 0;
    countWithin = 0;
    Residuals(*OrAct(list), [&](KaPoint&, double vx, double vy) {
        const double sq = vx * vx + vy * vy;
        if (sq > maxX * maxX + maxY * maxY) {
            maxX = vx;
            maxY = vy;
        }
        if (sq < tolerance * tolerance)
            ++countWithin;
    });
}

eKaTrafo2DType KaCalcTrafo2D::SuggestTrafoByPointsNbr(KaPointList* list)
{
    const int k = OrAct(list)->Count();
    if (k < 2)
        return KaTrafo2DNone;
    if (k == 2)
        return KaTrafo2DHelmert;
    if (k == 3)
        return KaTrafo2DAffin;
    return k <= 9 ? KaTrafo2DProjektiv : KaTrafo2DPolynomial;
}

eKaTrafo2DType KaCalcTrafo2D::SuggestTrafoByDistrib(const KaRegion& region, KaPointList* list)
{
    list = OrAct(list);
    const eKaTrafo2DType byCount = SuggestTrafoByPointsNbr(list);
    if (byCount != KaTrafo2DProjektiv && byCount != KaTrafo2DPolynomial)
        return byCount;
    const double x0 = region.Left(), y0 = region.Bottom(), x1 = region.Right(), y1 = region.Top();
    const double w = x1 - x0, h = y1 - y0;
    const double xm = x0 + w / 2, ym = y0 + h / 2;
    // Centre third, then the quarters (x high, y low), (x low, y high), (x high, y high), (x low, y low).
    const KaRegion tests[] = {
        KaRegion(x0 + w / 3, y0 + h / 3, x1 - w / 3, y1 - h / 3),
        KaRegion(xm, y0, x1, ym),
        KaRegion(x0, ym, xm, y1),
        KaRegion(xm, ym, x1, y1),
        KaRegion(x0, y0, xm, ym),
    };
    bool covered[5] = {};
    for (const KaPoint* p = list->First(); p; p = p->NextConst()) {
        for (std::size_t i = 0; i < 5; ++i) {
            if (tests[i].Overlap(*p)) {
                covered[i] = true;
                break;
            }
        }
    }
    for (bool c : covered) {
        if (!c)
            return KaTrafo2DAffin;
    }
    return list->Count() < 13 ? KaTrafo2DProjektiv : KaTrafo2DPolynomial;
}
