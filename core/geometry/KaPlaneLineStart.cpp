#include "core/geometry/KaPlaneLineStart.h"

#include <cmath>

bool KaPlaneLineStart(const KaVector3d& a, double da, const KaVector3d& b, double db, KaPoint3d& start)
{
    // The coordinate k set to 0 and the two others, i and j, solved by Cramer's rule; the determinant is
    // component k of a × b.
    const KaVector3d direction = a.cross(b);
    int k = 2;
    if (direction.z() == 0)
        k = std::fabs(direction.x()) >= std::fabs(direction.y()) ? 0 : 1;
    const int i = (k + 1) % 3;
    const int j = (k + 2) % 3;
    const double det = a[i] * b[j] - a[j] * b[i];
    if (det == 0)
        return false;
    KaPoint3d point;
    point[i] = (-da * b[j] + db * a[j]) / det;
    point[j] = (-db * a[i] + da * b[i]) / det;
    point[k] = 0;
    start = point;
    return true;
}
