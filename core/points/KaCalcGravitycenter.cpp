#include "core/points/KaCalcGravitycenter.h"

#include "core/points/KaPointList.h"

KaPoint KaCalcGravitycenter(const KaPointList& list)
{
    KaPoint centre(0, 0, 0, 0, 0);
    int k = 1;
    for (const KaPoint* point = list.First(); point; point = point->NextConst(), ++k)
        centre = (centre * (k - 1) + *point) / k;
    return centre;
}
