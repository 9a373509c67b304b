#include "core/geometry/KaMatrix.h"

#include "core/geometry/KaVector.h"
#include "core/geometry/KaVector3d.h"
#include "core/points/KaPointList.h"

#include <cmath>

namespace {

constexpr double kTiny = 1e-10;

// Calls map for every point of the list; the number of points.
template <class Map>
int ForEachPoint(KaPointList* list, Map map)
{
    int visited = 0;
    for (KaPoint* point = list ? list->First() : nullptr; point; point = point->Next()) {
        map(point);
        ++visited;
    }
    return visited;
}

} // namespace

bool KaMatrix::PTrans2D(double* x, double* y) const
{
    double m[9];
    for (std::int32_t i = 0; i < 9; ++i)
        m[i] = Stored(i);
    const double w = m[6] * *x + m[7] * *y + m[8];
    if (std::fabs(w) < kTiny)
        return false;
    const double mappedX = (m[0] * *x + m[1] * *y + m[2]) / w;
    *y = (m[3] * *x + m[4] * *y + m[5]) / w;
    *x = mappedX;
    return true;
}

bool KaMatrix::PTrans2D(KaPoint* point) const
{
    return point && PTrans2D(&point->x, &point->y);
}

bool KaMatrix::PTrans2D(KaVector3d& vector) const
{
    double x = vector.x(), y = vector.y();
    if (!PTrans2D(&x, &y))
        return false;
    vector[0] = x;
    vector[1] = y;
    return true;
}

bool KaMatrix::PTrans3D(double* x, double* y, double* z) const
{
    double m[16];
    for (std::int32_t i = 0; i < 16; ++i)
        m[i] = Stored(i);
    const double w = m[12] * *x + m[13] * *y + m[14] * *z + m[15];
    if (std::fabs(w) < kTiny)
        return false;
    const double mappedX = (m[0] * *x + m[1] * *y + m[2] * *z + m[3]) / w;
    const double mappedY = (m[4] * *x + m[5] * *y + m[6] * *z + m[7]) / w;
    *z = (m[8] * *x + m[9] * *y + m[10] * *z + m[11]) / w;
    *x = mappedX;
    *y = mappedY;
    return true;
}

bool KaMatrix::PTrans3D(KaPoint* point) const
{
    return point && PTrans3D(&point->x, &point->y, &point->z);
}

bool CalcNormVect(KaVector* normal, const KaMatrix& matrix)
{
    KaVector origin = matrix * KaVector(0.0, 0.0, 0.0, 1.0);
    KaVector px = matrix * KaVector(1.0, 0.0, 0.0, 1.0);
    KaVector py = matrix * KaVector(0.0, 1.0, 0.0, 1.0);
    if (origin[4] == 0.0 || px[4] == 0.0 || py[4] == 0.0)
        return false;
    origin /= origin[4];
    px /= px[4];
    py /= py[4];
    const KaVector n = ((px - origin) % (py - origin)).Normalize();
    if (normal)
        *normal = n;
    return true;
}

int Transform2D(KaPointList* list, const KaMatrix& matrix)
{
    return ForEachPoint(list, [&](KaPoint* point) { matrix.PTrans2D(point); });
}

int Transform3D(KaPointList* list, const KaMatrix& matrix)
{
    return ForEachPoint(list, [&](KaPoint* point) { matrix.PTrans3D(point); });
}
