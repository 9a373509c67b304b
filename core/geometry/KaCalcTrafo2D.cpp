#include "core/geometry/KaCalcTrafo2D.h"

#include "core/geometry/KaRegion.h"
#include "core/objects/KaSortHelper.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace calc_trafo_2d {
namespace {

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

// The pairs of list, or none when there is no list or fewer pairs than minimum.
std::vector<Pair> EnoughPairs(const KaPointList* list, const KaPointList& controls, std::size_t minimum)
{
    std::vector<Pair> pairs;
    if (list)
        pairs = Pairs(*list, controls);
    if (pairs.size() < minimum)
        pairs.clear();
    return pairs;
}

// Centring and scaling of one side's points: u = scale · (x − centre), so that the points lie about the
// origin at a mean distance of √2 wherever they lie on Earth. Points all in one keep the scale 1.
struct Normalisation {
    double cx = 0, cy = 0, scale = 1;

    Normalisation(const std::vector<Pair>& pairs, bool control)
    {
        const auto at = [&](const Pair& pair) { return control ? pair.control : pair.source; };
        const double n = static_cast<double>(pairs.size());
        // The mean of the differences from the first point, which are small numbers.
        const double x0 = at(pairs.front())->x, y0 = at(pairs.front())->y;
        for (const Pair& pair : pairs) {
            cx += (at(pair)->x - x0) / n;
            cy += (at(pair)->y - y0) / n;
        }
        double spread = 0;
        for (const Pair& pair : pairs)
            spread += std::hypot(at(pair)->x - x0 - cx, at(pair)->y - y0 - cy) / n;
        cx += x0;
        cy += y0;
        if (spread > 0 && std::isfinite(spread))
            scale = std::sqrt(2.0) / spread;
    }
    double X(const KaPoint& p) const { return scale * (p.x - cx); }
    double Y(const KaPoint& p) const { return scale * (p.y - cy); }
    // x → u as a 3 × 3 matrix on (x, y, 1), and its inverse.
    Eigen::Matrix3d Forward() const
    {
        Eigen::Matrix3d m;
        m << scale, 0, -scale * cx, 0, scale, -scale * cy, 0, 0, 1;
        return m;
    }
    Eigen::Matrix3d Backward() const
    {
        Eigen::Matrix3d m;
        m << 1 / scale, 0, cx, 0, 1 / scale, cy, 0, 0, 1;
        return m;
    }
};

// The least-squares solution of design · x = observed; false when the columns do not fix one solution.
bool LeastSquares(const Eigen::MatrixXd& design, const Eigen::VectorXd& observed, Eigen::VectorXd& x)
{
    // On normalised points the columns are of one size: a smaller pivot than this is rounding.
    constexpr double kRank = 1e-10;
    if (!design.allFinite() || !observed.allFinite())
        return false;
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    qr.setThreshold(kRank);
    if (qr.rank() < design.cols())
        return false;
    x = qr.solve(observed);
    return x.allFinite();
}

// Exponents (of x, of y) of the ten terms 1, x, y, x², x·y, y², x³, x²·y, x·y², y³ of the cubic polynomial.
constexpr int kPowers[10][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};

int Term(int px, int py)
{
    for (int k = 0; k < 10; ++k) {
        if (kPowers[k][0] == px && kPowers[k][1] == py)
            return k;
    }
    return -1;
}

double Binomial(int n, int k) { return n == 3 && (k == 1 || k == 2) ? 3.0 : n == 2 && k == 1 ? 2.0 : 1.0; }

// The coefficients of the polynomial in u = s·(x − cx), v = s·(y − cy) as one in x and y.
std::array<double, 10> Expanded(const Eigen::VectorXd& normalised, const Normalisation& n)
{
    std::array<double, 10> raw{};
    for (int k = 0; k < 10; ++k) {
        const int i = kPowers[k][0], j = kPowers[k][1];
        const double a = normalised(k) * std::pow(n.scale, i + j);
        // (x − cx)^i (y − cy)^j term by term.
        for (int p = 0; p <= i; ++p) {
            for (int q = 0; q <= j; ++q) {
                raw[static_cast<std::size_t>(Term(p, q))] += a * Binomial(i, p) * std::pow(-n.cx, i - p)
                                                             * Binomial(j, q) * std::pow(-n.cy, j - q);
            }
        }
    }
    return raw;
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
    using namespace calc_trafo_2d;
    const std::vector<Pair> pairs = EnoughPairs(list, *m_ppList, 2);
    if (pairs.empty())
        return false;
    const Normalisation from(pairs, false), to(pairs, true);
    // X = a·x − b·y + tx, Y = b·x + a·y + ty on the normalised points.
    const auto n = static_cast<Eigen::Index>(pairs.size());
    Eigen::MatrixXd design(2 * n, 4);
    Eigen::VectorXd observed(2 * n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        const double x = from.X(*pair.source), y = from.Y(*pair.source);
        design.row(2 * i) << x, -y, 1, 0;
        design.row(2 * i + 1) << y, x, 0, 1;
        observed(2 * i) = to.X(*pair.control);
        observed(2 * i + 1) = to.Y(*pair.control);
    }
    Eigen::VectorXd h;
    if (!LeastSquares(design, observed, h))
        return false;
    const double ratio = from.scale / to.scale;
    const double c1 = h(0) * ratio, c3 = h(1) * ratio;
    Set(to.cx + h(2) / to.scale - c1 * from.cx + c3 * from.cy, c1,
        to.cy + h(3) / to.scale - c3 * from.cx - c1 * from.cy, c3);
    const double s = std::hypot(c1, c3);
    if (!(s > 0) || OneControlPoint(pairs))
        return false;
    m_scale = 1.0 / s;
    return true;
}

bool KaCalcTrafo2D::CalcTrafoAffin(KaPointList* list)
{
    using namespace calc_trafo_2d;
    const std::vector<Pair> pairs = EnoughPairs(list, *m_ppList, 3);
    if (pairs.empty())
        return false;
    const Normalisation from(pairs, false), to(pairs, true);
    // Each axis on its own: X = a0 + a1·x + a2·y, and so for Y, on the normalised points.
    const auto n = static_cast<Eigen::Index>(pairs.size());
    Eigen::MatrixXd design(n, 3);
    Eigen::VectorXd observedX(n), observedY(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        design.row(i) << 1, from.X(*pair.source), from.Y(*pair.source);
        observedX(i) = to.X(*pair.control);
        observedY(i) = to.Y(*pair.control);
    }
    Eigen::VectorXd a, b;
    if (!LeastSquares(design, observedX, a) || !LeastSquares(design, observedY, b))
        return false;
    const double ratio = from.scale / to.scale;
    const double c1 = a(1) * ratio, c2 = a(2) * ratio, c4 = b(1) * ratio, c5 = b(2) * ratio;
    Set(to.cx + a(0) / to.scale - c1 * from.cx - c2 * from.cy, c1, c2,
        to.cy + b(0) / to.scale - c4 * from.cx - c5 * from.cy, c4, c5);
    return true;
}

bool KaCalcTrafo2D::CalcTrafoProjectiv(KaPointList* list)
{
    using namespace calc_trafo_2d;
    const std::vector<Pair> pairs = EnoughPairs(list, *m_ppList, 4);
    if (pairs.empty())
        return false;
    const Normalisation from(pairs, false), to(pairs, true);
    // The homography H of the normalised points: (X, Y, 1) ~ H·(x, y, 1), each pair giving two rows of
    // A·h = 0; h is the direction A shrinks most, unique when the next one is not shrunk to rounding too.
    const auto n = static_cast<Eigen::Index>(pairs.size());
    Eigen::MatrixXd design(std::max<Eigen::Index>(2 * n, 9), 9);
    design.setZero();
    for (Eigen::Index i = 0; i < n; ++i) {
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        const double x = from.X(*pair.source), y = from.Y(*pair.source);
        const double X = to.X(*pair.control), Y = to.Y(*pair.control);
        design.row(2 * i) << x, y, 1, 0, 0, 0, -X * x, -X * y, -X;
        design.row(2 * i + 1) << 0, 0, 0, x, y, 1, -Y * x, -Y * y, -Y;
    }
    if (!design.allFinite())
        return false;
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(design, Eigen::ComputeFullV);
    constexpr double kRank = 1e-10;
    const Eigen::VectorXd& sigma = svd.singularValues();
    if (!(sigma(7) > kRank * sigma(0)))
        return false;
    const Eigen::VectorXd h = svd.matrixV().col(8);
    Eigen::Matrix3d normalised;
    normalised << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8);
    Eigen::Matrix3d H = to.Backward() * normalised * from.Forward();
    // The stored form has H(2, 2) = 1: a homography that sends the origin of the source coordinates to
    // infinity has none.
    if (!(std::fabs(H(2, 2)) > kRank * H.cwiseAbs().maxCoeff()) || !H.allFinite())
        return false;
    H /= H(2, 2);
    SetType(KaTrafo2DProjektiv);
    for (int i = 0; i < 8; ++i)
        SetCoefficient(i, H(i / 3, i % 3));
    return true;
}

bool KaCalcTrafo2D::CalcTrafoPolynom(KaPointList* list)
{
    using namespace calc_trafo_2d;
    const std::vector<Pair> pairs = EnoughPairs(OrAct(list), *m_ppList, 10);
    if (pairs.empty())
        return false;
    const Normalisation from(pairs, false), to(pairs, true);
    const auto n = static_cast<Eigen::Index>(pairs.size());
    Eigen::MatrixXd design(n, 10);
    Eigen::VectorXd observedX(n), observedY(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        const double x = from.X(*pair.source), y = from.Y(*pair.source);
        for (int k = 0; k < 10; ++k)
            design(i, k) = std::pow(x, kPowers[k][0]) * std::pow(y, kPowers[k][1]);
        observedX(i) = to.X(*pair.control);
        observedY(i) = to.Y(*pair.control);
    }
    Eigen::VectorXd a, b;
    if (!LeastSquares(design, observedX, a) || !LeastSquares(design, observedY, b))
        return false;
    // Back to the control points' units and place.
    a /= to.scale;
    b /= to.scale;
    a(0) += to.cx;
    b(0) += to.cy;
    const std::array<double, 10> x = Expanded(a, from), y = Expanded(b, from);
    SetType(KaTrafo2DPolynomial);
    for (int k = 0; k < 10; ++k) {
        SetCoefficient(k, x[static_cast<std::size_t>(k)]);
        SetCoefficient(10 + k, y[static_cast<std::size_t>(k)]);
    }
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
