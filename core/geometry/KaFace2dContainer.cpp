#include "core/geometry/KaFace2dContainer.h"

#include "core/points/KaPointList.h"

#include <algorithm>

bool KaFace2dContainer::AddFace(const KaPointList& list)
{
    const int count = list.Count();
    if (count != 3 && count != 4)
        return false;
    KaVector2d corners[4];
    int i = 0;
    for (const KaPoint* point = list.First(); point; point = point->NextConst())
        corners[i++].set(point->x, point->y);
    if (count == 3)
        m_faces.emplace_back(corners[0], corners[1], corners[2]);
    else
        m_faces.emplace_back(corners[0], corners[1], corners[2], corners[3]);
    return true;
}

bool KaFace2dContainer::isInside(const KaPoint2d& p) const
{
    return std::any_of(m_faces.begin(), m_faces.end(), [&p](const KaFace2d& face) { return face.isInside(p); });
}

bool KaFace2dContainer::isInside(const KaPoint& p) const { return isInside(KaPoint2d(p.x, p.y)); }
