/*
 * Compares, maps and turns points in space; the transforming methods change the point itself and
 * return it for chaining.
 */
#include "cadhost/AcGePoint3d.h"

#include "cadhost/AcGeMatrix3d.h"

const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    // All three results are computed before any is stored, since each needs the old x, y and z.
    // The matrix's last row is not used.
    const double px = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z + m.entry[0][3];
    const double py = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z + m.entry[1][3];
    const double pz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z + m.entry[2][3];
    x = px;
    y = py;
    z = pz;
    return *this;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis, center));
}
