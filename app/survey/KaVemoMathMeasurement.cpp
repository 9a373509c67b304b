/*
 * Holds one sighting with its residuals; both copy operations take the readings through CopyInputs
 * and leave the residuals behind, because those belong to the computation that wrote them.
 */
#include "app/survey/KaVemoMathMeasurement.h"

#include <cmath>

KaVemoMathMeasurement::KaVemoMathMeasurement() = default;

KaVemoMathMeasurement::KaVemoMathMeasurement(bool used, double x, double y, double z, double hz, double v, double d,
                                             double r, unsigned int id)
    : TKaFlagListnode(id), m_used(used), m_x(x), m_y(y), m_z(z), m_d(d), m_v(v), m_hz(hz), m_r(r)
{
}

KaVemoMathMeasurement::KaVemoMathMeasurement(const KaVemoMathMeasurement& other) : TKaFlagListnode(other)
{
    CopyInputs(other);
}

KaVemoMathMeasurement& KaVemoMathMeasurement::operator=(const KaVemoMathMeasurement& other)
{
    if (this != &other) {
        TKaFlagListnode::operator=(other);
        CopyInputs(other);
        // The target may hold residuals from an earlier computation, which would not fit the new
        // inputs. The copy constructor needs no such call, as its members start at 0.
        SetResiduals(0, 0, 0);
    }
    return *this;
}

KaVemoMathMeasurement::~KaVemoMathMeasurement() = default;

void KaVemoMathMeasurement::SetResiduals(double dx, double dy, double dz)
{
    m_dx = dx;
    m_dy = dy;
    m_dz = dz;
}

double KaVemoMathMeasurement::GetResidual2D() const { return std::hypot(m_dx, m_dy); }

double KaVemoMathMeasurement::GetResidual3D() const { return std::hypot(m_dx, m_dy, m_dz); }

void KaVemoMathMeasurement::CopyInputs(const KaVemoMathMeasurement& other)
{
    // A new input field has to be added here, or both copy operations lose it.
    m_used = other.m_used;
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_d = other.m_d;
    m_v = other.m_v;
    m_hz = other.m_hz;
    m_r = other.m_r;
}
