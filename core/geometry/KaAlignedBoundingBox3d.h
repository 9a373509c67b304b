#pragma once
// Bounding box aligned to a frame of its own: axis-parallel in the frame that the map takes world
// coordinates to, so an oriented box in world coordinates. Extents are in frame units.

#include "core/KasoExport.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaBoundingBox3d.h"

class KASO_API KaAlignedBoundingBox3d {
public:
    // Empty, both maps the identity.
    KaAlignedBoundingBox3d() = default;
    // See SetMap.
    explicit KaAlignedBoundingBox3d(const KaAffinMap3d& map);

    // map takes world coordinates to the box frame; its inverse is kept (a singular map as it is). Empties
    // the box.
    void SetMap(const KaAffinMap3d& map);
    // Empties the box; the maps stay.
    void InitBox() { m_box.Reset(); }

    // Extends the box to hold the point, mapped with its own w; count + 1.
    void Update(const KaPoint3d& p);
    bool IsInBox(const KaPoint3d& p) const;
    // Corner i (0 to 7: x min/max alternating fastest, then y, then z) in world coordinates, w = 1; any
    // other i gives the image of the frame origin.
    KaPoint3d GetPoint(int i) const;

    KaBoundingBox3d& Box() { return m_box; }
    const KaBoundingBox3d& Box() const { return m_box; }
    double GetMin() const { return m_box.GetMin(); }
    double GetMax() const { return m_box.GetMax(); }
    double GetVol() const { return m_box.GetVol(); }
    double GetXSize() const { return m_box.GetXSize(); }
    double GetYSize() const { return m_box.GetYSize(); }
    double GetZSize() const { return m_box.GetZSize(); }
    double GetWidth() const { return m_box.GetWidth(); }
    double GetHeight() const { return m_box.GetHeight(); }
    double GetDepth() const { return m_box.GetDepth(); }
    bool IsValid() const { return m_box.IsValid(); }

    // The caller's message as KaBoundingBox3d::DbgPrintf, then the two corners in world coordinates and
    // their differences.
    void Dbgprintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    KaBoundingBox3d m_box;
    KaAffinMap3d m_map;
    KaAffinMap3d m_inverse;
};
