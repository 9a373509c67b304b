#pragma once
// Axis-parallel bounding box with the number of points and boxes merged into it. The empty box has every
// minimum at DBL_MAX and every maximum at -DBL_MAX.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <cstdint>

class CZipWrapper;

class KASO_API KaBoundingBox3d {
public:
    // Empty.
    KaBoundingBox3d();
    // Per axis the smaller and the larger coordinate of the two points; count 0.
    KaBoundingBox3d(const KaPoint3d& p1, const KaPoint3d& p2);
    KaBoundingBox3d(double x1, double y1, double z1, double x2, double y2, double z2);

    // Empty, count 0.
    void Reset();
    // No minimum is DBL_MAX and no maximum -DBL_MAX (exact comparisons; min <= max is not tested).
    bool IsValid() const;

    // Extend the box to hold the point; count + 1.
    void Update(const KaPoint3d& p) { Update(p.x(), p.y(), p.z()); }
    void Update(double x, double y, double z);
    // Extends the box to hold a valid box (count + 1); an invalid box is ignored.
    KaBoundingBox3d& Union(const KaBoundingBox3d& box);

    // Minima - d, maxima + d per axis.
    void AddFrame(double dx, double dy, double dz);
    void Swell(double d) { AddFrame(d, d, d); }
    // All six values times s.
    void Scale(double s);
    // Only a valid box moves.
    void Move(double dx, double dy, double dz);
    // A limit moved onto or past the opposite one stops there.
    void MoveXmin(double d);
    void MoveYmin(double d);
    void MoveZmin(double d);
    void MoveXmax(double d);
    void MoveYmax(double d);
    void MoveZmax(double d);

    void SetXmin(double v) { m_xmin = v; }
    void SetYmin(double v) { m_ymin = v; }
    void SetZmin(double v) { m_zmin = v; }
    void SetXmax(double v) { m_xmax = v; }
    void SetYmax(double v) { m_ymax = v; }
    void SetZmax(double v) { m_zmax = v; }
    double Xmin() const { return m_xmin; }
    double Ymin() const { return m_ymin; }
    double Zmin() const { return m_zmin; }
    double Xmax() const { return m_xmax; }
    double Ymax() const { return m_ymax; }
    double Zmax() const { return m_zmax; }

    // Extents: max - min of an axis.
    double GetXSize() const { return m_xmax - m_xmin; }
    double GetYSize() const { return m_ymax - m_ymin; }
    double GetZSize() const { return m_zmax - m_zmin; }
    double GetWidth() const { return GetXSize(); }
    double GetHeight() const { return GetYSize(); }
    double GetDepth() const { return GetZSize(); }
    // The largest and the smallest extent, and their product.
    double GetMax() const;
    double GetMin() const;
    double GetVol() const;
    // The middle; (0, 0, 0, 1) for an invalid box.
    KaPoint3d Center() const;
    // x, y, z of the two corners; their w are not written.
    void GetMinMaxPoints(KaPoint3d& pmin, KaPoint3d& pmax) const;
    std::uint32_t GetCount() const { return m_count; }

    // min <= value <= max on the axes named.
    bool IsInBox(const KaPoint3d& p) const { return IsInBox(p.x(), p.y(), p.z()); }
    bool IsInBox(double x, double y, double z) const { return IsInX(x) && IsInY(y) && IsInZ(z); }
    bool IsInX(double v) const { return m_xmin <= v && v <= m_xmax; }
    bool IsInY(double v) const { return m_ymin <= v && v <= m_ymax; }
    bool IsInZ(double v) const { return m_zmin <= v && v <= m_zmax; }
    bool IsInXY(double x, double y) const { return IsInX(x) && IsInY(y); }
    bool IsInXZ(double x, double z) const { return IsInX(x) && IsInZ(z); }
    bool IsInYZ(double y, double z) const { return IsInY(y) && IsInZ(z); }

    // The intervals of both named axes overlap; with touch false intervals that only touch do not.
    bool OverlapXY(const KaBoundingBox3d& box, bool touch) const;
    bool OverlapXZ(const KaBoundingBox3d& box, bool touch) const;
    bool OverlapYZ(const KaBoundingBox3d& box, bool touch) const;
    // OverlapXY and OverlapXZ.
    bool Overlap(const KaBoundingBox3d& box, bool touch) const;
    // False when this box encloses the other strictly on all six sides, else true.
    bool CheckMax(const KaBoundingBox3d& box) const;
    // Both valid, and no extent differs by more than rel · the larger GetMax of the two.
    bool SameSize(const KaBoundingBox3d& box, double rel) const;

    // Binary record: x min, y min, z min, x max, y max, z max (doubles), count (32-bit); 52 bytes. A short
    // record gives false and leaves the box as it was.
    bool WriteV9(CZipWrapper* zip) const;
    bool ReadV9(CZipWrapper* zip);

    // Writes the caller's printf-style message (up to 1500 characters) to the debugger output; the box
    // itself is not written.
    void DbgPrintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    double m_xmin, m_ymin, m_zmin;
    double m_xmax, m_ymax, m_zmax;
    std::uint32_t m_count = 0;
};
