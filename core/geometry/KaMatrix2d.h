#pragma once
// Affine map of the plane as a 3 × 3 row-major matrix acting on the column (x, y, 1): rows and columns
// count from 0, the linear part is the upper-left 2 × 2 block and the translation is column 2.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint2d.h"
#include "core/geometry/KaVector2d.h"

class KaLine2d;

class KASO_API KaMatrix2d {
public:
    // Tolerance of the comparisons and tests when none is given.
    static constexpr double kTolerance = 1e-10;
    // Tolerance of == and !=, as for points.
    static constexpr double kEqualTolerance = 1e-5;

    // The identity.
    KaMatrix2d();
    KaMatrix2d(const KaMatrix2d& other) = default;
    KaMatrix2d& operator=(const KaMatrix2d& other) = default;

    KaMatrix2d& setToIdentity();

    // Element r·3 + c.
    double& operator()(int r, int c) { return m_m[r * 3 + c]; }
    double operator()(int r, int c) const { return m_m[r * 3 + c]; }

    // this · m: m is applied first.
    KaMatrix2d operator*(const KaMatrix2d& m) const;
    KaMatrix2d& operator*=(const KaMatrix2d& m);
    // this = m · this.
    KaMatrix2d& preMultBy(const KaMatrix2d& m);
    // this = this · m.
    KaMatrix2d& postMultBy(const KaMatrix2d& m);
    KaMatrix2d& setToProduct(const KaMatrix2d& a, const KaMatrix2d& b);

    // Inverse in place; a singular matrix (isSingular) stays unchanged.
    KaMatrix2d& invert();
    KaMatrix2d inverse() const;
    KaMatrix2d& transposeIt();
    KaMatrix2d transpose() const;

    // Every element differs by at most tol.
    bool isEqualTo(const KaMatrix2d& m, double tol = kTolerance) const;
    bool operator==(const KaMatrix2d& m) const { return isEqualTo(m, kEqualTolerance); }
    bool operator!=(const KaMatrix2d& m) const { return !isEqualTo(m, kEqualTolerance); }
    // |det| <= tol.
    bool isSingular(double tol = kTolerance) const;
    // The columns of the linear part are perpendicular (within tol of their lengths) and not zero.
    bool isScaledOrtho(double tol = kTolerance) const;
    // isScaledOrtho, and both columns have the same length within tol of it.
    bool isUniScaledOrtho(double tol = kTolerance) const;
    // isUniScaledOrtho; then scale = the column length, angle = the rotation (radian) and isMirror =
    // whether the map reverses orientation (a mirroring about the x axis applied first).
    bool isConformal(double& scale, double& angle, bool& isMirror, double tol = kTolerance) const;
    double det() const;
    // The larger column length of the linear part.
    double scale() const;

    KaMatrix2d& setToTranslation(const KaVector2d& v);
    // Sets column 2 only.
    KaMatrix2d& setTranslation(const KaVector2d& v);
    // Column 2.
    KaVector2d translation() const;
    // Counter-clockwise about centre.
    KaMatrix2d& setToRotation(double angle, const KaPoint2d& centre = KaPoint2d::kOrigin);
    KaMatrix2d& setToScaling(double factor, const KaPoint2d& centre = KaPoint2d::kOrigin);
    // Point reflection through p.
    KaMatrix2d& setToMirroring(const KaPoint2d& p);
    // Reflection about the infinite line; the identity for a line shorter than 1e-5.
    KaMatrix2d& setToMirroring(const KaLine2d& line);
    // The coordinate system with the origin and axes e0, e1: maps (1, 0) to e0, (0, 1) to e1 and the
    // origin to origin.
    KaMatrix2d& setCoordSystem(const KaPoint2d& origin, const KaVector2d& e0, const KaVector2d& e1);
    void getCoordSystem(KaPoint2d& origin, KaVector2d& e0, KaVector2d& e1) const;
    // Maps coordinates in the first system to the same coordinates in the second; a singular first
    // system gives the second system's matrix.
    KaMatrix2d& setToAlignCoordSys(const KaPoint2d& fromOrigin, const KaVector2d& fromE0, const KaVector2d& fromE1,
                                   const KaPoint2d& toOrigin, const KaVector2d& toE0, const KaVector2d& toE1);

    static KaMatrix2d translation(const KaVector2d& v);
    static KaMatrix2d rotation(double angle, const KaPoint2d& centre = KaPoint2d::kOrigin);
    static KaMatrix2d scaling(double factor, const KaPoint2d& centre = KaPoint2d::kOrigin);
    static KaMatrix2d mirroring(const KaPoint2d& p);
    static KaMatrix2d mirroring(const KaLine2d& line);
    static KaMatrix2d alignCoordSys(const KaPoint2d& fromOrigin, const KaVector2d& fromE0, const KaVector2d& fromE1,
                                    const KaPoint2d& toOrigin, const KaVector2d& toE0, const KaVector2d& toE1);

private:
    // Sets the translation so that the linear part leaves p where it is.
    KaMatrix2d& keepFixed(const KaPoint2d& p);

    double m_m[9];
};
