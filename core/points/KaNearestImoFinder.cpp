/*
 * Grades the points of a list by their nearness to a centre in x and y, with nested squares
 * instead of true distances. Set only stores its arguments, so the buckets of an earlier Calc stay
 * until Calc runs again.
 */
#include "core/points/KaNearestImoFinder.h"

#include "core/points/KaPointList.h"

#include <algorithm>

KaNearestImoFinder::KaNearestImoFinder() = default;

KaNearestImoFinder::KaNearestImoFinder(KaPointList* list, const KaPoint& centre) { Set(list, centre); }

KaNearestImoFinder::KaNearestImoFinder(KaPointList* list, const KaPoint& centre, const std::vector<double>& radii)
{
    Set(list, centre);
    Calc(radii);
}

void KaNearestImoFinder::Set(KaPointList* list, const KaPoint& centre)
{
    m_list = list;
    m_centre = centre;
}

void KaNearestImoFinder::Calc(const std::vector<double>& radii)
{
    if (radii.empty() || !m_list)
        return;
    m_radii = radii;
    std::sort(m_radii.begin(), m_radii.end());
    m_xMin.clear();
    m_xMax.clear();
    m_yMin.clear();
    m_yMax.clear();
    for (const double r : m_radii) {
        m_xMin.push_back(m_centre.x - r);
        m_xMax.push_back(m_centre.x + r);
        m_yMin.push_back(m_centre.y - r);
        m_yMax.push_back(m_centre.y + r);
    }
    m_result.assign(m_radii.size(), {});
    for (const KaPoint* point = m_list->First(); point; point = point->NextConst()) {
        std::size_t smallest = m_radii.size();
        // The ascending sort nests the squares, so the first miss rules out the smaller ones. With
        // radii 1, 5, 10 and a point 3 off in x, 10 and 5 hold it, 1 does not, and index 1
        // remains.
        for (std::size_t i = m_radii.size(); i-- > 0;) {
            const bool held = point->x >= m_xMin[i] && point->x <= m_xMax[i] && point->y >= m_yMin[i]
                              && point->y <= m_yMax[i];
            if (!held)
                break;
            smallest = i;
        }
        if (smallest < m_radii.size())
            m_result[smallest].push_back(static_cast<std::int32_t>(point->GetId()));
    }
}
