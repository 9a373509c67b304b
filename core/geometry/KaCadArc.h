#pragma once
// Circle and arc through three points in space. The arc lies in the plane of the points and runs
// counter-clockwise about the normal from the start angle to the end angle (radian, in [0, 2π], measured in
// the plane system that MapEcsToWcs gives the normal); it passes through the middle point.

#include "core/KasoExport.h"
#include "core/geometry/KaVector.h"
#include "core/points/KaPoint.h"

#include <cstdint>

class KaPointList;

class KASO_API KaCadArc {
public:
    enum eStatus : std::int32_t {
        StatusOk = 0,
        NotComputed = 1, // not computed yet, or fewer than three points
        NoPlane = 2,     // the points lie on one line or coincide
    };

    // The arc through the first three points of list (null allowed).
    explicit KaCadArc(const KaPointList* list);
    KaCadArc(const KaCadArc& other) = default;
    KaCadArc& operator=(const KaCadArc& other) = default;
    virtual ~KaCadArc();

    // 1 when computed; 0 for points on one line (status NoPlane), and, leaving everything as it was, for a
    // null list or fewer than three points.
    int CalcArc(const KaPointList* list);
    // 1 when the status is StatusOk, else 0.
    int IsOk() const { return m_status == StatusOk ? 1 : 0; }
    eStatus GetStatus() const { return m_status; }

    // Centre in world coordinates, and in the plane system (its z is the plane's distance along the normal).
    const KaPoint& GetCenterWCS() const { return m_centerWcs; }
    const KaPoint& GetCenterUCS() const { return m_centerUcs; }
    // Unit normal, three elements.
    const KaVector& GetNormal() const { return m_normal; }
    double GetRadius() const { return m_radius; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }

    // The measures are 0 unless the status is StatusOk.
    double GetCircleLength() const;
    double GetCircleArea() const;
    double GetArcLength() const;
    double GetArcArea() const;

private:
    // End angle minus start angle, in [0, 2π).
    double Sweep() const;

    eStatus m_status = NotComputed;
    KaPoint m_centerWcs;
    KaPoint m_centerUcs;
    KaVector m_normal;
    double m_radius = 0;
    double m_startAngle = 0;
    double m_endAngle = 0;
};
