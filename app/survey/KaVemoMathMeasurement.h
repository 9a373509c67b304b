#pragma once
// One sighting to a control point for free stationing and station orientation: the control point, the
// instrument's readings and, after a computation, the residuals. Lengths in metres, angles in radian.

#include "core/objects/TKaFlagListnode.h"

// The shortest sighting (metres) that orients an instrument: no total station focuses closer than about
// 1.3 m, and a control point nearer to the station than this gives no direction.
inline constexpr double kShortestSightMetres = 1.0;

class KaVemoMathMeasurement : public TKaFlagListnode<KaVemoMathMeasurement> {
public:
    // All values 0, not used.
    KaVemoMathMeasurement();
    // hz is the driver's direction (5π/2 minus the reading), v the zenith angle, d the slope distance, r the
    // reflector height.
    KaVemoMathMeasurement(bool used, double x, double y, double z, double hz, double v, double d, double r,
                          unsigned int id);
    // Copies the identifier, the used flag and the inputs; the residuals start at 0.
    KaVemoMathMeasurement(const KaVemoMathMeasurement& other);
    KaVemoMathMeasurement& operator=(const KaVemoMathMeasurement& other);
    ~KaVemoMathMeasurement() override;

    // Used and a slope distance above 0.
    bool IsUsable() const { return m_used && m_d > 0; }
    bool IsUsed() const { return m_used; }
    void SetUsed(bool used) { m_used = used; }

    // Control point.
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }

    double GetSlopeDistance() const { return m_d; }
    double GetV() const { return m_v; }
    double GetHz() const { return m_hz; }
    double GetReflectorHeight() const { return m_r; }
    void SetSlopeDistance(double d) { m_d = d; }
    void SetV(double v) { m_v = v; }
    void SetHz(double hz) { m_hz = hz; }
    void SetReflectorHeight(double r) { m_r = r; }

    // Control minus computed point (metres); after a station orientation dX holds the direction residual in
    // gon and dY, dZ stay 0.
    double GetDX() const { return m_dx; }
    double GetDY() const { return m_dy; }
    double GetDZ() const { return m_dz; }
    void SetResiduals(double dx, double dy, double dz);
    // √(dX² + dY²) and √(dX² + dY² + dZ²).
    double GetResidual2D() const;
    double GetResidual3D() const;

private:
    void CopyInputs(const KaVemoMathMeasurement& other);

    bool m_used = false;
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    double m_d = 0;
    double m_v = 0;
    double m_hz = 0;
    double m_r = 0;
    double m_dx = 0;
    double m_dy = 0;
    double m_dz = 0;
};
