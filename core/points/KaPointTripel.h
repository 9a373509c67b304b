#pragma once
// One triangle of points that it does not own, with a visibility flag per edge (edge i runs from point i
// to point i + 1).

#include "core/KasoExport.h"

class KaPoint;

class KASO_API KaPointTripel {
public:
    // Null points, no edge visible.
    KaPointTripel() = default;
    // All three edges visible.
    KaPointTripel(KaPoint* p0, KaPoint* p1, KaPoint* p2);

    // i is 0, 1 or 2.
    KaPoint* operator[](int i) const { return m_points[i]; }
    void Set(KaPoint* point, int i) { m_points[i] = point; }
    bool IsVisible(int i) const { return m_visible[i]; }
    void SetVisible(int i, bool visible) { m_visible[i] = visible; }

    // All three points set.
    bool IsValid() const;
    bool IsInTripel(const KaPoint* point) const;

private:
    KaPoint* m_points[3] = {nullptr, nullptr, nullptr};
    bool m_visible[3] = {false, false, false};
};
