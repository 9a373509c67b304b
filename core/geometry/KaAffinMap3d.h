#pragma once
// 4×4 affine map applied to column vectors: the upper-left 3×3 block is the linear part, the fourth column
// the translation; the last row is never applied (no perspective division).

#include "core/KasoExport.h"
#include "core/geometry/KaFrame3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"
#include "core/geometry/_MMatrix.h"

class KaLine3d;

class KASO_API KaAffinMap3d : public _MMatrix {
public:
    // Identity.
    KaAffinMap3d() { SetIdentity(); }
    // Frame coordinates to world coordinates: the axes in the first three columns, the origin in the fourth.
    explicit KaAffinMap3d(const KaFrame3d& frame);
    // Moves a body given in frame from onto frame to.
    KaAffinMap3d(const KaFrame3d& from, const KaFrame3d& to);

    // this · other: other applies first.
    KaAffinMap3d operator*(const KaAffinMap3d& other) const;
    KaPoint3d operator*(const KaPoint3d& p) const;
    KaVector3d operator*(const KaVector3d& v) const;

    KaPoint3d Transform(const KaPoint3d& p) const { return *this * p; }
    KaVector3d Transform(const KaVector3d& v) const { return *this * v; }
    // The linear part applied to a direction: the translation is not added.
    KaVector3d Transform(double x, double y, double z) const;
    KaVector3d Transform(float x, float y, float z) const;
    KaVector3d Transform(const double* xyz) const;
    KaVector3d Transform(const float* xyz) const;
    void InplaceTransform(double& x, double& y, double& z) const;
    void InplaceTransform(float& x, float& y, float& z) const;
    void InplaceTransform(double* xyz) const;
    void InplaceTransform(float* xyz) const;
    KaFrame3d Transform(const KaFrame3d& frame) const;
    KaLine3d Transform(const KaLine3d& line) const;

    // Determinant of the linear part.
    double Det() const;
    // 0 and the map replaced by its inverse; 1, the map unchanged, when the linear part is singular.
    int Invert();
    // An inverted copy, or an unchanged one when the map is singular.
    static KaAffinMap3d Inv(const KaAffinMap3d& map);

    static KaAffinMap3d Translate(double dx, double dy, double dz);
    static KaAffinMap3d Translate(const KaVector3d& v);
    static KaAffinMap3d Scale(double sx, double sy, double sz);
    // Right-handed rotations about the axes.
    static KaAffinMap3d RotX(double a);
    static KaAffinMap3d RotY(double a);
    static KaAffinMap3d RotZ(double a);
    // RotZ(c) · RotY(b) · RotX(a).
    static KaAffinMap3d RotXYZ(double a, double b, double c);
    // The lengths of the map's first three columns on the diagonal.
    static KaAffinMap3d GetScaleMap(const KaAffinMap3d& map);
    // The map for normal vectors: inverse transpose of the linear part, no translation.
    static KaAffinMap3d NormalTransformMap(const KaAffinMap3d& map);
    KaAffinMap3d NormalTransformMap() const { return NormalTransformMap(*this); }
    // Angles in [0, 2π] of the map whose rows are the axes RotXYZ(ax, ay, az) turns x, y, z into: the map
    // is the transpose of that rotation (a reflection is turned into a rotation first). When cos ay is
    // about 0, az is 0 and ax takes the whole turn about the remaining axis.
    static void GetRotAngles(const KaAffinMap3d& map, double& ax, double& ay, double& az);

    // The origin from the fourth column and the axes from the first three; their w are not written.
    void GetCoordSystem(KaPoint3d& origin, KaVector3d& v1, KaVector3d& v2, KaVector3d& v3) const;

protected:
    // out.x, y, z = the map applied to in; out.w = in.w.
    void Transformer(const _MVector& in, _MVector& out) const;
};

// Determinant of the linear part of map.
KASO_API double Det(const KaAffinMap3d& map);
