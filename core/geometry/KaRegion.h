#pragma once
// Axis-parallel rectangle of the plane given by two corner points: the first holds the smaller x and y, the
// second the larger ones, once sorted. Pixel and image extents of photos are regions.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"

#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaRegion {
public:
    // Both sorted; corners made from numbers have id 0 and z 0.
    explicit KaRegion(double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0);
    KaRegion(const KaPoint& first, const KaPoint& second);
    // Copies and assignment take both corner points whole, unsorted.
    KaRegion(const KaRegion& other) = default;
    KaRegion& operator=(const KaRegion& other) = default;

    // Sets x and y of both corners (ids and z stay), then sorts.
    void Set(double x1, double y1, double x2, double y2);
    void Set(const KaRegion& other) { *this = other; }
    // Exchanges the x values when the first is the greater, likewise the y values.
    void Sort();
    void Get(double* x1, double* y1, double* x2, double* y2) const;

    double Left() const { return m_first.x; }
    double Bottom() const { return m_first.y; }
    double Right() const { return m_second.x; }
    double Top() const { return m_second.y; }
    // Change a corner coordinate without sorting.
    double& Left() { return m_first.x; }
    double& Bottom() { return m_first.y; }
    double& Right() { return m_second.x; }
    double& Top() { return m_second.y; }

    // Second minus first corner.
    double Width() const { return m_second.x - m_first.x; }
    double Height() const { return m_second.y - m_first.y; }
    double Area() const { return Width() * Height(); }
    double MaxDimension() const;

    const KaPoint& GetLL() const { return m_first; }
    const KaPoint& GetUR() const { return m_second; }
    KaPoint& GetLL() { return m_first; }
    KaPoint& GetUR() { return m_second; }
    // The mean of the two corners.
    KaPoint GetCenter() const;
    // (x min, y max) and (x max, y min), id 0 and z 0.
    KaPoint GetUL() const;
    KaPoint GetLR() const;

    // x and y of both corners equal.
    bool operator==(const KaRegion& other) const;

    // The point lies between the corners, border included; false for null.
    bool Overlap(const KaPoint* point) const;
    bool Overlap(const KaPoint& point) const { return Overlap(&point); }
    // The regions overlap or touch; false for null.
    bool Overlap(const KaRegion* other) const;
    bool Overlap(const KaRegion& other) const { return Overlap(&other); }
    // The enclosing rectangle of both.
    KaRegion Union(const KaRegion& other) const;

    // Text form: the two corners as point texts of x and y, first corner first; returns 1. Throws the
    // parser status for a missing or mistyped token.
    int Read(KaReaderObject* reader);
    // Regions are stored as binary records: writes nothing.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: the two corner point records; a damaged record gives false and leaves the region as
    // it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    KaPoint m_first;
    KaPoint m_second;
};
