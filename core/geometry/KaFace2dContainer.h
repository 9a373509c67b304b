#pragma once
// Faces of the plane, tested together: a point is inside when some face contains it.

#include "core/KasoExport.h"
#include "core/geometry/KaFace2d.h"

#include <vector>

class KaPoint;
class KaPointList;

class KASO_API KaFace2dContainer {
public:
    // Appends a triangle for a list of 3 points or a quadrilateral for 4, from x and y in list order;
    // any other count adds nothing and gives false.
    bool AddFace(const KaPointList& list);

    bool isInside(const KaPoint2d& p) const;
    // x and y of the point.
    bool isInside(const KaPoint& p) const;

private:
    std::vector<KaFace2d> m_faces;
};
