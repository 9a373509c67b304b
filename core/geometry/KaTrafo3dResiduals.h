#pragma once
// Residuals of transformed points against their control points, and their statistics over one transform
// or check of KaTrafo3d: sums of squares per axis, point count and worst point.

#include "core/geometry/KaTrafo3d.h"

#include <algorithm>
#include <cmath>

class KaTrafo3d::Residuals {
public:
    // Control minus transformed, metres.
    struct Residual {
        double dx = 0, dy = 0, dz = 0;

        Residual() = default;
        Residual(const KaPoint& control, const KaPoint& transformed)
            : dx(control.x - transformed.x), dy(control.y - transformed.y), dz(control.z - transformed.z)
        {
        }
        double Square() const { return dx * dx + dy * dy + dz * dz; }
        void WriteTo(KaPoint& point) const
        {
            point.dx = dx;
            point.dy = dy;
            point.dz = dz;
        }
    };

    // A point whose squared residual is the largest so far (above 0) becomes the worst point.
    void Track(KaPoint* point, double square)
    {
        if (square > m_worstSquare) {
            m_worstSquare = square;
            m_worst = point;
        }
    }
    // Adds the squares and counts a point.
    void Add(const Residual& r)
    {
        m_sumX += r.dx * r.dx;
        m_sumY += r.dy * r.dy;
        m_sumZ += r.dz * r.dz;
        ++m_count;
    }
    KaPoint* Worst() const { return m_worst; }
    // 0 without a worst point.
    double WorstSquare() const { return m_worstSquare; }
    void SetWorst(KaPoint* point, double square)
    {
        m_worst = point;
        m_worstSquare = square;
    }

    // The RMS values (a count of 0 taken as 1), the count and the worst point into trafo.
    void Store(KaTrafo3d& trafo) const
    {
        const double count = std::max(m_count, 1);
        trafo.m_rmsX = std::sqrt(m_sumX / count);
        trafo.m_rmsY = std::sqrt(m_sumY / count);
        trafo.m_rmsZ = std::sqrt(m_sumZ / count);
        trafo.m_pointCount = m_count;
        trafo.m_worstPoint = m_worst;
    }

private:
    double m_sumX = 0, m_sumY = 0, m_sumZ = 0;
    int m_count = 0;
    KaPoint* m_worst = nullptr;
    double m_worstSquare = 0;
};
