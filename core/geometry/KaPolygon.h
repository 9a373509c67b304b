#pragma once
// Outline of an image or plane area: a vertex list with its bounding corners and a mode that says whether
// the vertices are 2D or 3D and whether they carry point ids. Only x and y (and z in the 3D modes) take
// part in the geometry.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cstdint>
#include <iosfwd>

class CZipWrapper;
class KaReaderObject;
class KaRegion;

enum KAPolygonMode : std::int32_t {
    KAPolygon2D = 0,   // x, y
    KAPolygon2DId = 1, // id, x, y
    KAPolygon3D = 2,   // x, y, z
    KAPolygon3DId = 3, // id, x, y, z
};

class KASO_API KaPolygon {
public:
    explicit KaPolygon(KAPolygonMode mode = KAPolygon2D);
    // AddPoint for every point of the list; empty for null.
    KaPolygon(const KaPointList* list, KAPolygonMode mode = KAPolygon2D);
    // The four corners of the region (mode 0, see MakePolygon).
    explicit KaPolygon(const KaRegion& region);
    // The rectangle of the two points (see MakePolygon).
    KaPolygon(const KaPoint& p1, const KaPoint& p2, KAPolygonMode mode = KAPolygon2D);
    KaPolygon(const KaPolygon& other);
    // Mode, corners and copies of the vertices.
    KaPolygon& operator=(const KaPolygon& other);
    virtual ~KaPolygon();

    KAPolygonMode GetMode() const { return m_mode; }
    // The componentwise minima and maxima of x, y and z over the vertices; the first vertex's full copy
    // before widening. Zero points for a polygon that never had a vertex.
    const KaPoint& GetMin() const { return m_min; }
    const KaPoint& GetMax() const { return m_max; }
    // The vertices; after changing them through this, UpdateMinMax() sets the corners again.
    const KaPointList& GetPointList() const { return m_points; }
    KaPointList& GetPointList() { return m_points; }

    // Appends a copy of the point and widens the corners by it (the first vertex sets them). Returns true.
    bool AddPoint(const KaPoint& point);
    // AddPoint for every point; nothing for null. Returns true.
    bool AddPoint(const KaPointList* list);
    // Widens the corners by x, y and z of the point.
    void UpdateMinMax(const KaPoint& point);
    // The corners of the vertices; nothing without vertices.
    void UpdateMinMax();

    std::int32_t Count() const { return m_points.Count(); }
    // Null without vertices.
    KaPoint* First() const { return m_points.First(); }

    // Max corner minus min corner in x, y, z.
    double Width() const { return m_max.x - m_min.x; }
    double Height() const { return m_max.y - m_min.y; }
    double Deep() const { return m_max.z - m_min.z; }
    KaRegion GetRegion() const;
    // Volume of the corners' box: Width·Height·Deep in the 3D modes, Width·Height in the others.
    double Boxvol() const;
    // Area of the closed ring (shoelace, absolute); -1 for fewer than 3 vertices. The flag has no effect.
    double Area(bool closed = true) const;
    // Sum of the 3D distances of consecutive vertices; closed adds the way back from the last to the first
    // vertex when there are more than 2 and those two differ. -1 for fewer than 2 vertices.
    double Length(bool closed) const;
    // Id 0 and the mean of x, y and z of the vertices; a zero point without vertices.
    KaPoint Center() const;

    // Between the corners, limits included: in x, y and z in the 3D modes, in x and y in the 2D modes;
    // false in any other mode.
    bool IsInBox(const KaPoint& point) const;
    // Point in polygon, in the 2D modes by the parity of the edges that a ray to the right crosses or
    // touches (no rule for a ray through a vertex); in the 3D modes IsInBox. False for null.
    bool Overlap(const KaPoint& point) const;
    bool Overlap(const KaPoint* point) const;

    // Text form: a point-list block with the mode's columns (mode 0 X Y, 1 id X Y, 2 X Y Z, 3 id X Y Z,
    // others the list's default) replaces the vertices once it has been read; exactly two points give their
    // rectangle (MakePolygon). The parser status is thrown on, the polygon unchanged. Returns 1.
    int Read(KaReaderObject* reader);
    // Writes nothing: polygons are stored as binary records.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: mode (int32), min and max corner (point records), vertices (point-list record).
    // Reading replaces the polygon; false, the polygon unchanged, for a short or malformed record.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // The label, then the vertex count and the corners, to the debugger output; withPoints adds the vertices.
    void DbgPrintf(const char* label, bool withPoints) const;

protected:
    // Corners = the componentwise minima and maxima of p1 and p2 (full copies of p1 and p2 otherwise); then
    // appends the four corners (z 0) counter-clockwise from (min x, min y) and numbers all vertices from 1.
    void MakePolygon(const KaPoint& p1, const KaPoint& p2);

private:
    KAPolygonMode m_mode;
    KaPoint m_min;
    KaPoint m_max;
    KaPointList m_points;
};
