/*
 * Splits the vector equation into one row per axis, with the columns d1 × d2, d1 and −d2; the
 * elimination leaves the solution in b.
 */
#include "core/geometry/KaClosestApproach.h"

#include "core/geometry/KaMatrix.h"

bool SolveClosestApproach(const KaPoint3d& p1, const KaVector3d& d1, const KaPoint3d& p2, const KaVector3d& d2,
                          double& t1, double& t2)
{
    const KaVector3d n = d1.cross(d2);
    const KaVector3d gap = p2 - p1;
    KaMatrix a(3, 3);
    KaMatrix b(3, 1);
    for (int r = 0; r < 3; ++r) {
        a.SetElem(r + 1, 1, n[r]);
        a.SetElem(r + 1, 2, d1[r]);
        a.SetElem(r + 1, 3, -d2[r]);
        b.SetElem(r + 1, 1, gap[r]);
    }
    // Parallel directions make n zero, and with it the first column.
    if (GaussLoeserRelMax(a, b) != 0)
        return false;
    t1 = b.GetElem(2, 1);
    t2 = b.GetElem(3, 1);
    return true;
}
