#pragma once
// Axis-parallel rectangle of the plane given by two corner points: the first corner holds the smaller x
// and y (lower left), the second the larger ones (upper right). Only x and y take part in the region
// operations; corners made from numbers have id 0 and z 0.

#include "core/KasoExport.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"

#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaRegion {
public:
    // (0, 0) - (0, 0).
    KaRegion();
    // Sorted (see Sort); the second corner is (0, 0) when left out.
    KaRegion(double x1, double y1, double x2 = 0, double y2 = 0);
    KaRegion(const KaPoint& p1, const KaPoint& p2);
    // Copies the corners as they are, unsorted.
    KaRegion(const KaRegion& other);
    KaRegion& operator=(const KaRegion& other);
    ~KaRegion();

    // x and y of both corners, then Sort; ids and z stay.
    void Set(double x1, double y1, double x2, double y2);
    // Copies the corners whole, without Sort.
    void Set(const KaRegion& other);
    // Exchanges the x values when the first is the larger, and so the y values.
    void Sort();
    void Get(double& x1, double& y1, double& x2, double& y2) const;

    double Left() const { return m_ll.x; }
    double Bottom() const { return m_ll.y; }
    double Right() const { return m_ur.x; }
    double Top() const { return m_ur.y; }
    // The coordinates themselves; a change through them is not sorted.
    double& Left() { return m_ll.x; }
    double& Bottom() { return m_ll.y; }
    double& Right() { return m_ur.x; }
    double& Top() { return m_ur.y; }

    double Width() const { return m_ur.x - m_ll.x; }
    double Height() const { return m_ur.y - m_ll.y; }
    double Area() const { return Width() * Height(); }
    double MaxDimension() const;

    const KaPoint& GetLL() const { return m_ll; }
    const KaPoint& GetUR() const { return m_ur; }
    KaPoint& GetLL() { return m_ll; }
    KaPoint& GetUR() { return m_ur; }
    // The mean of the two corners (a copy of the first corner otherwise).
    KaPoint GetCenter() const;
    // (x min, y max) and (x max, y min), id 0, z 0.
    KaPoint GetUL() const;
    KaPoint GetLR() const;

    // x and y of both corners equal.
    bool operator==(const KaRegion& other) const;
    // Sum and difference of x and y of the corners, not sorted.
    KaRegion operator+(const KaRegion& other) const;
    KaRegion operator-(const KaRegion& other) const;
    // Widens, resp. narrows, by d on every side.
    KaRegion& operator+=(double d);
    KaRegion& operator-=(double d);

    // The regions overlap or touch; false for null.
    bool Overlap(const KaRegion* other) const;
    bool Overlap(const KaRegion& other) const;
    // The point lies between the corners in x and in y, limits included; false for null.
    bool Overlap(const KaPoint* point) const;
    bool Overlap(const KaPoint& point) const;
    // The enclosing rectangle of both.
    KaRegion Union(const KaRegion& other) const;
    // The common part per axis (KaIntervall); an axis without one gives 0 to 0.
    KaRegion Intersect(const KaRegion& other) const;

    // Text form: the two corners as points with the columns X and Y, first corner first; the parser status
    // is thrown on. Returns 1.
    int Read(KaReaderObject* reader);
    // Writes nothing: regions are stored as binary records.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: the two corners as point records. False, the region unchanged, for a short record.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // The formatted text (up to 1500 characters), then the corners, to the debugger output.
    void DbgPrintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void DbgPrintf() const;

private:
    KaPoint m_ll;
    KaPoint m_ur;
};

// Converts x, y, z and dx, dy, dz of both corners; nothing for null.
KASO_API void ConvertUnit(KaRegion* region, eKaUnit from, eKaUnit to);
