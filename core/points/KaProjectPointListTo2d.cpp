#include "core/points/KaProjectPointListTo2d.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaCalcPlane.h"
#include "core/geometry/KaFrame3d.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"
#include "core/points/KaPointList.h"

bool KaProjectPointListTo2d(KaPointList* out, const KaPointList& in)
{
    if (!out || !in.CountMoreThan(2))
        return false;
    KaPointList fitted(in);
    KaCalcPlane fit;
    if (!fit.CalcPlaneFromFilteredPoints(&fitted, true, false) || fit.GetKaPlaneStatus() != KaCalcPlane::StatusOk)
        return false;

    KaVector normal(3);
    double d = 0;
    fit.GetPlane().Get(&normal, &d);
    KaVector xAxis(3);
    KaVector yAxis(3);
    CalcArbitaryAlg(&xAxis, &yAxis, normal);
    const KaFrame3d plane(KaPoint3d(0, 0, 0), KaVector3d(xAxis[1], xAxis[2], xAxis[3]),
                          KaVector3d(yAxis[1], yAxis[2], yAxis[3]), KaVector3d(normal[1], normal[2], normal[3]));
    const KaAffinMap3d toPlane(plane, KaFrame3d());
    double elements[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            elements[4 * r + c] = toPlane[r][c];
    }

    // Only the new copies are mapped: the points out already holds are not touched.
    KaPointList projected(in);
    Transform3D(&projected, KaMatrix(elements, 4, 4));
    for (KaPoint* point = projected.First(); point; point = point->Next())
        point->z = 0;
    projected.MoveTo(out);
    return true;
}
