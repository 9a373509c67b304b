#pragma once
// The surveyor's arc intersection: where two circles in a horizontal plane, given by centre and radius
// (metres), cross.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

class KASO_API KaCadBogenschlag {
public:
    // Intersects the circles (c1, r1) and (c2, r2). tol (metres) decides when the circles coincide and when
    // an inner circle touches the outer one; both give no intersection.
    KaCadBogenschlag(const KaPoint3d& c1, double r1, const KaPoint3d& c2, double r2, double tol);
    KaCadBogenschlag(const KaCadBogenschlag& other) = default;
    KaCadBogenschlag& operator=(const KaCadBogenschlag& other) = default;
    virtual ~KaCadBogenschlag();

    // The two intersection points, to the right and to the left of the way from c1 to c2 (equal when the
    // circles touch), and the foot of their chord on c1c2; (0, 0, 0, 1) unless valid.
    const KaPoint3d& P1() const { return m_p1; }
    const KaPoint3d& P2() const { return m_p2; }
    const KaPoint3d& Base() const { return m_base; }
    bool IsValid() const { return m_valid; }
    // The circles coincide within tol.
    bool IsConcentric() const { return m_concentric; }
    // P1 when p is not farther from P1 than from P2, else P2.
    const KaPoint3d& GetNearestPoint(const KaPoint3d& p) const;
    // The point of the first circle at angle (radian) from the x direction.
    KaPoint3d GetConcentricPx(double angle) const;

protected:
    bool Calc(double tol);

private:
    KaPoint3d m_c1;
    double m_r1;
    KaPoint3d m_c2;
    double m_r2;
    KaPoint3d m_p1;
    KaPoint3d m_p2;
    KaPoint3d m_base;
    bool m_valid = false;
    bool m_concentric = false;
};
