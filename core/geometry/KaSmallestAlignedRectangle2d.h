#pragma once
// The rectangle that encloses a point set with its long axis along the diameter of the set's convex hull:
// computed once at construction. Angles in radian.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint2d.h"

#include <array>
#include <cstddef>
#include <vector>

class KASO_API KaSmallestAlignedRectangle2d {
public:
    // The points are read during construction only. No (finite) points give the zero rectangle: no hull,
    // diameter [0, 0], angle 0, four corners (0, 0), length and width 0.
    explicit KaSmallestAlignedRectangle2d(const std::vector<KaPoint2d>& points);
    KaSmallestAlignedRectangle2d(const KaSmallestAlignedRectangle2d& other) = default;
    // The source is left without hull.
    KaSmallestAlignedRectangle2d(KaSmallestAlignedRectangle2d&& other) = default;
    ~KaSmallestAlignedRectangle2d();

    // The indices [i, j] (i < j) of the two points farthest apart, the first such pair; [0, 0] for fewer
    // than two points or when all coincide.
    static std::array<std::size_t, 2> PoligonDiameter(const std::vector<KaPoint2d>& hull);
    // Direction from p to q: atan2(q.y - p.y, q.x - p.x).
    static double Angle(const KaPoint2d& p, const KaPoint2d& q);

    // The convex hull (see ChansConvexHullAlgorithm) and its diameter.
    const std::vector<KaPoint2d>& GetHull() const { return m_hull; }
    const std::array<std::size_t, 2>& GetDiameter() const { return m_diameter; }
    // Direction of the diameter, from its first to its second hull point.
    double GetAngle() const { return m_angle; }
    // (min, min), (max, min), (max, max), (min, max) of the rotated frame, rotated back by the angle.
    const std::array<KaPoint2d, 4>& GetCorners() const { return m_corners; }
    // The longer and the shorter side.
    double GetLength() const { return m_length; }
    double GetWidth() const { return m_width; }

private:
    std::vector<KaPoint2d> m_hull;
    std::array<std::size_t, 2> m_diameter = {0, 0};
    double m_angle = 0;
    std::array<KaPoint2d, 4> m_corners;
    double m_length = 0;
    double m_width = 0;
};
