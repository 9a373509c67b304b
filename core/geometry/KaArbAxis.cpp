#include "core/geometry/KaArbAxis.h"

#include "core/geometry/KaFrame3d.h"
#include "core/geometry/KaPoint3d.h"

#include <cmath>

void ArbAxisAlg(const KaVector3d& normal, KaVector3d& xAxis, KaVector3d& yAxis)
{
    constexpr double kLimit = 1.0 / 64;
    if (std::fabs(normal.x()) < kLimit && std::fabs(normal.y()) < kLimit)
        xAxis = KaVector3d::YAxis.cross(normal);
    else
        xAxis = KaVector3d::ZAxis.cross(normal);
    xAxis.Normalize();
    yAxis = normal.cross(xAxis);
    yAxis.Normalize();
}

KaAffinMap3d MapEcsToWcs(const KaVector3d& normal)
{
    KaVector3d xAxis;
    KaVector3d yAxis;
    ArbAxisAlg(normal, xAxis, yAxis);
    return KaAffinMap3d(KaFrame3d(KaPoint3d::origin, xAxis, yAxis, normal));
}
