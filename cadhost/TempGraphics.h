#pragma once
// Temporary vectors drawn over the drawing (acedGrDraw): not part of the drawing, gone with a redraw.

#include "cadhost/AcGePoint3d.h"
#include "cadhost/CadhostExport.h"

#include <vector>

namespace cadhost {

class CADHOST_API TempGraphics {
public:
    struct Vector {
        AcGePoint3d from; // world
        AcGePoint3d to;   // world
        int color;
        bool highlight;
    };

    // Drawing a vector equal to a shown one (same ends in either order, within the point tolerance)
    // removes that one, as drawing in the complement colour does.
    void Draw(const AcGePoint3d& from, const AcGePoint3d& to, int color, bool highlight);
    void Clear() { m_vectors.clear(); }
    const std::vector<Vector>& Vectors() const { return m_vectors; }

private:
    std::vector<Vector> m_vectors;
};

} // namespace cadhost
