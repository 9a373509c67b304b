#include "core/geometry/Ka2dSelftest.h"

#include "core/geometry/KaFace2d.h"
#include "core/geometry/KaLine2d.h"

#include <initializer_list>

void Ka2d_DbgPrintfSelftest()
{
    const KaFace2d triangle(KaVector2d(0, 0), KaVector2d(2, 0), KaVector2d(2, 2));
    const KaFace2d square(KaVector2d(0, 0), KaVector2d(2, 0), KaVector2d(2, 2), KaVector2d(0, 2));
    for (const KaPoint2d& p : {KaPoint2d(1, 1), KaPoint2d(2, 0), KaPoint2d(0, 2), KaPoint2d(3, 3)}) {
        triangle.isInside(p);
        square.isInside(p);
    }
    KaPoint2d crossing;
    KaLine2d(0, 0, 10, 10).interSect(KaLine2d(0, 10, 10, 0), crossing);
    KaLine2d(0, 0, 10, 0).interSect(KaLine2d(0, 1, 10, 1), crossing);
    crossing.DbgPrintf("Ka2d_DbgPrintfSelftest");
}
