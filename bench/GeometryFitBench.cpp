// The worst difference of each fit from the truth over random cases, near the origin and at grid
// coordinates (E 3.5e6, N 5.3e6; UTM 5e5, 5.3e6): points generated from a known plane, line or
// transformation, exact or with noise, in random order. Oracle for noisy points: Eigen's SVD of the centred
// points. Run it by hand: bench_geometry_fits [cases per fit, at least 1000].

#include "core/geometry/KaCadBalancedLine.h"
#include "core/geometry/KaCalcPlane.h"
#include "core/geometry/KaCalcTrafo2D.h"
#include "core/geometry/KaLinearRegression.h"
#include "core/geometry/KaTrafo3d.h"
#include "core/points/KaPointList.h"

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::mt19937 engine(2026);

double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(engine); }
double Gauss(double sigma) { return sigma > 0 ? std::normal_distribution<double>(0, sigma)(engine) : 0; }

// A site: near the origin, at the national grid or at UTM, by turns.
Eigen::Vector3d Site(int i)
{
    switch (i % 3) {
    case 0: return {Uniform(-50, 50), Uniform(-50, 50), Uniform(0, 10)};
    case 1: return {3.5e6 + Uniform(0, 1e4), 5.3e6 + Uniform(0, 1e4), Uniform(100, 900)};
    default: return {5e5 + Uniform(0, 1e4), 5.3e6 + Uniform(0, 1e4), Uniform(100, 900)};
    }
}

Eigen::Vector3d RandomUnit()
{
    Eigen::Vector3d v;
    do
        v = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
    while (v.norm() < 0.1 || v.norm() > 1);
    return v.normalized();
}

double AngleDeg(const Eigen::Vector3d& a, const Eigen::Vector3d& b)
{
    return std::atan2(a.cross(b).norm(), std::fabs(a.dot(b))) * 180 / kPi;
}

// The direction of least (column 2) or largest (column 0) spread of the points.
Eigen::Vector3d SvdAxis(const std::vector<Eigen::Vector3d>& points, int column)
{
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const auto& p : points)
        centre += (p - points[0]) / static_cast<double>(points.size());
    centre += points[0];
    Eigen::MatrixXd m(static_cast<Eigen::Index>(points.size()), 3);
    for (std::size_t i = 0; i < points.size(); ++i)
        m.row(static_cast<Eigen::Index>(i)) = (points[i] - centre).transpose();
    return Eigen::JacobiSVD<Eigen::MatrixXd>(m, Eigen::ComputeThinV).matrixV().col(column);
}

struct Worst {
    const char* what;
    double exact = 0; // worst against the truth, exact points
    double oracle = 0; // worst against the SVD oracle, noisy points
    int refused = 0;
    int cases = 0;
    const char* unit;
};

void Print(const Worst& w)
{
    std::printf("%-34s %6d cases  exact vs truth %10.3e %-4s  noisy vs oracle %10.3e %-4s  refused %d\n", w.what,
                w.cases, w.exact, w.unit, w.oracle, w.unit, w.refused);
}

void Planes(int n)
{
    Worst w{"plane (normal, deg)", 0, 0, 0, 0, "deg"};
    Worst d{"plane (distance of truth, m)", 0, 0, 0, 0, "m"};
    for (int i = 0; i < n; ++i) {
        const bool noisy = i % 2 == 1;
        // Walls (upright, at any bearing) mostly, else any plane.
        const double bearing = Uniform(0, 2 * kPi);
        const Eigen::Vector3d run(std::cos(bearing), std::sin(bearing), 0);
        const Eigen::Vector3d rise = i % 4 < 2 ? Eigen::Vector3d::UnitZ() : RandomUnit().cross(run).normalized();
        const Eigen::Vector3d normal = run.cross(rise).normalized();
        const Eigen::Vector3d site = Site(i);
        std::vector<Eigen::Vector3d> points;
        for (int k = 0; k < 28; ++k)
            points.push_back(site + Uniform(0, 4) * run + Uniform(0, 3) * rise
                             + Eigen::Vector3d(Gauss(noisy ? 0.01 : 0), Gauss(noisy ? 0.01 : 0), Gauss(noisy ? 0.01 : 0)));
        std::shuffle(points.begin(), points.end(), engine);
        KaPointList list;
        for (std::size_t k = 0; k < points.size(); ++k)
            list.Add(KaPoint(static_cast<unsigned>(k + 1), points[k].x(), points[k].y(), points[k].z()));
        KaCalcPlane fit;
        ++w.cases, ++d.cases;
        if (!fit.CalcPlaneFromFilteredPoints(&list, true, false)) {
            ++w.refused, ++d.refused;
            continue;
        }
        const KaPlane& plane = fit.GetPlane();
        const Eigen::Vector3d got(plane.A(), plane.B(), plane.C());
        if (noisy) {
            w.oracle = std::max(w.oracle, AngleDeg(got, SvdAxis(points, 2)));
        } else {
            w.exact = std::max(w.exact, AngleDeg(got, normal));
            d.exact = std::max(d.exact, std::fabs(plane.Dist(site.x(), site.y(), site.z())));
        }
    }
    Print(w);
    Print(d);
}

void Lines(int n)
{
    Worst plan{"line in plan (direction, deg)", 0, 0, 0, 0, "deg"};
    Worst planOff{"line in plan (truth off it, m)", 0, 0, 0, 0, "m"};
    Worst space{"line in space (direction, deg)", 0, 0, 0, 0, "deg"};
    Worst spaceOff{"line in space (truth off it, m)", 0, 0, 0, 0, "m"};
    for (int i = 0; i < n; ++i) {
        const bool noisy = i % 2 == 1;
        const double bearing = Uniform(0, 2 * kPi), slope = Uniform(-0.5, 0.5);
        const Eigen::Vector3d direction(std::cos(bearing) * std::cos(slope), std::sin(bearing) * std::cos(slope),
                                        std::sin(slope));
        const Eigen::Vector3d site = Site(i);
        std::vector<Eigen::Vector3d> points;
        for (int k = 0; k < 12; ++k)
            points.push_back(site + Uniform(0, 10) * direction
                             + Eigen::Vector3d(Gauss(noisy ? 0.002 : 0), Gauss(noisy ? 0.002 : 0), Gauss(noisy ? 0.002 : 0)));
        KaLinearRegression regression;
        KaPointList list;
        for (const auto& p : points) {
            regression.AddPoint(p.x(), p.y(), p.z());
            list.Add(KaPoint(0, p.x(), p.y(), p.z()));
        }
        ++plan.cases, ++planOff.cases, ++space.cases, ++spaceOff.cases;
        if (regression.Calc()) {
            const Eigen::Vector3d a(regression.P1().x(), regression.P1().y(), 0), b(regression.P2().x(), regression.P2().y(), 0);
            const Eigen::Vector3d got = (b - a).normalized();
            if (noisy) {
                std::vector<Eigen::Vector3d> flat;
                for (const auto& p : points)
                    flat.emplace_back(p.x(), p.y(), 0);
                plan.oracle = std::max(plan.oracle, AngleDeg(got, SvdAxis(flat, 0)));
            } else {
                const Eigen::Vector3d truth = Eigen::Vector3d(direction.x(), direction.y(), 0).normalized();
                plan.exact = std::max(plan.exact, AngleDeg(got, truth));
                const Eigen::Vector3d s(site.x(), site.y(), 0);
                planOff.exact = std::max(planOff.exact, (s - a).cross(got).norm());
            }
        } else {
            ++plan.refused, ++planOff.refused;
        }
        const KaCadBalancedLine line(&list);
        if (!line.IsValid()) {
            ++space.refused, ++spaceOff.refused;
            continue;
        }
        const Eigen::Vector3d a(line.start.x, line.start.y, line.start.z), b(line.end.x, line.end.y, line.end.z);
        const Eigen::Vector3d got = (b - a).normalized();
        if (noisy) {
            space.oracle = std::max(space.oracle, AngleDeg(got, SvdAxis(points, 0)));
        } else {
            space.exact = std::max(space.exact, AngleDeg(got, direction));
            spaceOff.exact = std::max(spaceOff.exact, (site - a).cross(got).norm());
        }
    }
    Print(plan);
    Print(planOff);
    Print(space);
    Print(spaceOff);
}

// A known plane transformation about the site: (X, Y) = target + f(x − site).
struct Truth2d {
    eKaTrafo2DType type;
    Eigen::Vector2d site, target;
    Eigen::Matrix2d linear;
    Eigen::Vector2d perspective; // projective
    double quadratic, cubic;     // polynomial

    Eigen::Vector2d operator()(const Eigen::Vector2d& p) const
    {
        const Eigen::Vector2d u = p - site;
        Eigen::Vector2d v = linear * u;
        if (type == KaTrafo2DProjektiv)
            v /= 1 + perspective.dot(u);
        if (type == KaTrafo2DPolynomial)
            v += Eigen::Vector2d(quadratic * u.x() * u.y() + cubic * u.x() * u.x() * u.y(),
                                 -quadratic * u.x() * u.x() + cubic * u.y() * u.y() * u.y());
        return target + v;
    }
};

void Trafos2d(int n)
{
    const struct {
        const char* name;
        eKaTrafo2DType type;
        int points;
    } kinds[] = {{"2D Helmert (m)", KaTrafo2DHelmert, 6},
                 {"2D affine (m)", KaTrafo2DAffin, 8},
                 {"2D projective (m)", KaTrafo2DProjektiv, 10},
                 {"2D polynomial (m)", KaTrafo2DPolynomial, 16}};
    for (const auto& kind : kinds) {
        Worst w{kind.name, 0, 0, 0, 0, "m"};
        double noisyWorst = 0;
        double exactBySite[3] = {0, 0, 0}; // near the origin, at the grid, at UTM
        for (int i = 0; i < n; ++i) {
            const bool noisy = i % 2 == 1;
            Truth2d t;
            t.type = kind.type;
            const Eigen::Vector3d s = Site(i);
            t.site = s.head<2>();
            t.target = i % 4 < 2 ? Site(i).head<2>() : Site(i + 1).head<2>();
            const double angle = Uniform(0, 2 * kPi), scale = 1 + Uniform(-1e-3, 1e-3);
            t.linear << std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle);
            t.linear *= scale;
            if (kind.type != KaTrafo2DHelmert)
                t.linear += Eigen::Matrix2d::Random() * 0.02;
            t.perspective = Eigen::Vector2d::Random() * 1e-4;
            t.quadratic = Uniform(-1e-5, 1e-5);
            t.cubic = Uniform(-1e-8, 1e-8);
            std::vector<Eigen::Vector2d> from, to;
            for (int k = 0; k < kind.points; ++k) {
                const Eigen::Vector2d p = t.site + Eigen::Vector2d(Uniform(0, 100), Uniform(0, 100));
                from.push_back(p);
                to.push_back(t(p) + Eigen::Vector2d(Gauss(noisy ? 0.002 : 0), Gauss(noisy ? 0.002 : 0)));
            }
            std::vector<unsigned> ids(from.size());
            for (std::size_t k = 0; k < ids.size(); ++k)
                ids[k] = static_cast<unsigned>(k + 1);
            std::shuffle(ids.begin(), ids.end(), engine);
            KaPointList source, controls;
            for (unsigned id : ids) {
                source.Add(KaPoint(id, from[id - 1].x(), from[id - 1].y(), 0));
                controls.Add(KaPoint(id, to[id - 1].x(), to[id - 1].y(), 0));
            }
            KaCalcTrafo2D fit(&controls);
            bool made = false;
            switch (kind.type) {
            case KaTrafo2DHelmert: made = fit.CalcTrafoHelmert(&source); break;
            case KaTrafo2DAffin: made = fit.CalcTrafoAffin(&source); break;
            case KaTrafo2DProjektiv: made = fit.CalcTrafoProjectiv(&source); break;
            default: made = fit.CalcTrafoPolynom(&source); break;
            }
            ++w.cases;
            if (!made) {
                ++w.refused;
                continue;
            }
            double worst = 0;
            for (double x = 0; x <= 100; x += 20) {
                for (double y = 0; y <= 100; y += 20) {
                    const Eigen::Vector2d p = t.site + Eigen::Vector2d(x, y);
                    double fx = p.x(), fy = p.y();
                    fit.Transform(&fx, &fy);
                    worst = std::max(worst, (Eigen::Vector2d(fx, fy) - t(p)).norm());
                }
            }
            if (noisy) {
                noisyWorst = std::max(noisyWorst, worst);
            } else {
                w.exact = std::max(w.exact, worst);
                exactBySite[i % 3] = std::max(exactBySite[i % 3], worst);
            }
        }
        w.oracle = noisyWorst;
        std::printf("%-34s %6d cases  exact vs truth %10.3e m     noisy (2 mm) vs truth %10.3e m  refused %d\n", w.what,
                    w.cases, w.exact, w.oracle, w.refused);
        std::printf("%-34s               exact vs truth by site: origin %9.3e m, grid %9.3e m, UTM %9.3e m\n", "",
                    exactBySite[0], exactBySite[1], exactBySite[2]);
    }
}

void Robust(int n)
{
    int missed = 0, cases = 0;
    double worstFit = 0;
    for (int i = 0; i < n; ++i) {
        const bool noisy = i % 2 == 1;
        const Eigen::Vector3d site = Site(i);
        const Eigen::Matrix3d R = Eigen::AngleAxisd(Uniform(0, 2 * kPi), Eigen::Vector3d::UnitZ()).toRotationMatrix();
        const double s = 1 + Uniform(-3e-4, 3e-4);
        std::vector<Eigen::Vector3d> measured, controls;
        for (int k = 0; k < 8; ++k) {
            const Eigen::Vector3d local(Uniform(-25, 25), Uniform(-25, 25), Uniform(-2, 8));
            measured.push_back(local);
            controls.push_back(site + s * R * local + Eigen::Vector3d(Gauss(noisy ? 0.015 : 0), Gauss(noisy ? 0.015 : 0), Gauss(noisy ? 0.015 : 0)));
        }
        std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(order.begin(), order.end(), engine);
        std::set<unsigned> displaced;
        for (int k = 0; k < 3; ++k) {
            controls[static_cast<std::size_t>(order[k])] += Uniform(0.5, 2) * RandomUnit();
            displaced.insert(static_cast<unsigned>(order[k] + 1));
        }
        KaPointList controlList, measuredList;
        for (int k = 0; k < 8; ++k) {
            controlList.Add(KaPoint(static_cast<unsigned>(k + 1), controls[k].x(), controls[k].y(), controls[k].z()));
            measuredList.Add(KaPoint(static_cast<unsigned>(k + 1), measured[k].x(), measured[k].y(), measured[k].z()));
        }
        KaTrafo3d trafo;
        KaPointList out, outliers;
        ++cases;
        if (trafo.RobustCalcByControlPointsAndTransform(&out, &outliers, nullptr, controlList, measuredList, 0.05, true,
                                                        0, 3, false, 0, 0) != Trafo3DComputed) {
            ++missed;
            continue;
        }
        std::set<unsigned> bad;
        for (const KaPoint* p = outliers.First(); p; p = p->NextConst())
            bad.insert(p->GetId());
        if (!noisy) {
            missed += bad != displaced;
            continue;
        }
        Eigen::Matrix3Xd a(3, out.Count()), b(3, out.Count());
        int c = 0;
        for (const KaPoint* p = out.First(); p; p = p->NextConst(), ++c) {
            a.col(c) = measured[p->GetId() - 1];
            b.col(c) = controls[p->GetId() - 1];
        }
        const Eigen::Matrix4d expected = Eigen::umeyama(a, b, true);
        const KaMatrix got = trafo.GetAsMatrix();
        // The difference of the two transformations at the good points.
        for (int k = 0; k < c; ++k) {
            const Eigen::Vector3d p = a.col(k);
            double x = p.x(), y = p.y(), z = p.z();
            got.PTrans3D(&x, &y, &z);
            worstFit = std::max(worstFit, (Eigen::Vector3d(x, y, z) - (expected.topLeftCorner<3, 3>() * p + expected.topRightCorner<3, 1>())).norm());
        }
    }
    std::printf("%-34s %6d cases  outliers missed (exact) %d   final fit vs fit of the good points (noisy) %10.3e m\n",
                "robust 3D fit, 8 points, 3 bad", cases, missed, worstFit);
}

} // namespace

int main(int argc, char** argv)
{
    const int n = std::max(1000, argc > 1 ? std::atoi(argv[1]) : 1000);
    Planes(n);
    Lines(n);
    Trafos2d(n);
    Robust(n);
    return 0;
}
