#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include "cadplugin/KaHostInput.h"

KaPoint AcDbKaCadPointTextFormater::ToUcsPoint(const KaPoint& point) const
{
    AcGePoint3d ucs(point.x, point.y, point.z);
    KaWcsToUcs(ucs);
    KaPoint converted(point);
    converted.x = ucs.x;
    converted.y = ucs.y;
    converted.z = ucs.z;
    return converted;
}
