#pragma once
// Sorts the points of a list into buckets by the smallest of several squares around a centre that holds
// them (x-y plane).

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"

#include <cstdint>
#include <vector>

class KaPointList;

class KASO_API KaNearestImoFinder {
public:
    // No list, centre (0, 0, 0).
    KaNearestImoFinder();
    // As Set; list is not owned.
    KaNearestImoFinder(KaPointList* list, const KaPoint& centre);
    // Set, then Calc.
    KaNearestImoFinder(KaPointList* list, const KaPoint& centre, const std::vector<double>& radii);

    void Set(KaPointList* list, const KaPoint& centre);
    // Sorts the radii (half side lengths of squares, list units) ascending and gives every point of the
    // list, by id, to the bucket of the smallest radius whose closed square around the centre holds it,
    // trying the radii from the largest down and stopping at the first square that does not hold it.
    // Points outside every square go nowhere. Nothing happens without radii or without a list.
    void Calc(const std::vector<double>& radii);

    // Ascending, as Calc sorted them.
    const std::vector<double>& GetRadii() const { return m_radii; }
    // One bucket of point ids per radius, in the order of GetRadii().
    const std::vector<std::vector<std::int32_t>>& GetResult() const { return m_result; }

private:
    KaPointList* m_list = nullptr;
    KaPoint m_centre;
    std::vector<double> m_radii;
    std::vector<std::vector<std::int32_t>> m_result;
    std::vector<double> m_xMin;
    std::vector<double> m_xMax;
    std::vector<double> m_yMin;
    std::vector<double> m_yMax;
};
