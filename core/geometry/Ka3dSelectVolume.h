#pragma once
// Selection volume: a pyramid of four side planes about an apex, set up by its user, and the state whether
// it selects. A stopped volume holds no point.

#include "core/KasoExport.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

#include <cstdint>

class KASO_API Ka3dSelectVolume {
public:
    enum eMode : std::int32_t {
        ModeStopped = 0,
        ModePyramid = 1,
    };
    static constexpr int kSides = 4;
    static constexpr int kPoints = 12;

    // Stopped, apex (0, 0, 0, 1).
    Ka3dSelectVolume();
    Ka3dSelectVolume(const Ka3dSelectVolume& other);
    Ka3dSelectVolume& operator=(const Ka3dSelectVolume& other);
    Ka3dSelectVolume& operator=(Ka3dSelectVolume&& other) noexcept;
    ~Ka3dSelectVolume();

    void StartPyramid() { m_mode = ModePyramid; }
    void Stop() { m_mode = ModeStopped; }
    bool IsRunning() const { return m_mode != ModeStopped; }
    bool IsModePyramid() const { return m_mode == ModePyramid; }

    // Side plane i (0 to 3), its normal pointing into the pyramid, relative to the apex.
    KaPlane& Side(int i) { return m_sides[i]; }
    const KaPlane& Side(int i) const { return m_sides[i]; }
    // Points i (0 to 11) of the volume's user, kept with it.
    KaPoint& Point(int i) { return m_points[i]; }
    const KaPoint& Point(int i) const { return m_points[i]; }
    const KaPoint3d& GetApex() const { return m_apex; }
    void SetApex(const KaPoint3d& apex) { m_apex = apex; }

    // While a pyramid: (x, y, z) - apex lies on the inner side of all four planes (or on them).
    bool IsInSelectRange(double x, double y, double z) const;
    bool IsInSelectRange(const KaPoint3d& p) const { return IsInSelectRange(p.x(), p.y(), p.z()); }

private:
    eMode m_mode = ModeStopped;
    KaPlane m_sides[kSides];
    KaPoint m_points[kPoints];
    KaPoint3d m_apex;
};
