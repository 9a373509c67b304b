#pragma once
// Triangles of a polygon in the x-y plane, cut off ear by ear from a counter-clockwise point list.

#include "core/KasoExport.h"
#include "core/objects/TKaArray.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointTripel.h"

#include <cstddef>

class KASO_API KaTriangulatePolygon {
public:
    // Triangulates at once. A polygon that is not simple and counter-clockwise (clockwise, crossing
    // itself, with repeated vertices) ends with the triangles found until no ear is left to cut.
    explicit KaTriangulatePolygon(const KaPointList& polygon);
    // The copy's triangles point to the copy's own points.
    KaTriangulatePolygon(const KaTriangulatePolygon& other);
    KaTriangulatePolygon& operator=(const KaTriangulatePolygon& other);
    virtual ~KaTriangulatePolygon();

    // Copies of the polygon's points: the cut vertices in the order they were cut, then the rest.
    const KaPointList& GetPoints() const { return m_points; }
    // Triangles of points of GetPoints(), all edges visible.
    const TKaArray<KaPointTripel>& GetTriangles() const { return m_triangles; }
    // How many ear candidates were tested; never more than the square of the number of points.
    std::size_t GetCandidatesTested() const { return m_candidatesTested; }

private:
    void Triangulate(const KaPointList& polygon);
    // Takes the other's points and its triangles, mapped onto the own copies.
    void CopyFrom(const KaTriangulatePolygon& other);

    KaPointList m_points;
    TKaArray<KaPointTripel> m_triangles;
    std::size_t m_candidatesTested = 0;
};
