#pragma once
// A planar ("lightweight") polyline: vertices as x and y in the entity system of its normal (the
// arbitrary-axis rule), at one elevation along the normal, with a bulge (tangent of a quarter of the
// included angle) and widths per vertex.

#include "cadhost/AcDbCurve.h"
#include "cadhost/AcGePoint2d.h"

#include <vector>

class CADHOST_API AcDbPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyline)

    AcDbPolyline() = default;
    // The count only reserves room.
    explicit AcDbPolyline(unsigned int vertexCount);
    AcDbObject* clone() const override { return new AcDbPolyline(*this); }

    unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
    // Inserts before index (numVerts appends); a width below 0 means 0.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    // The vertex in world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return m_normal; }
    // A zero normal is refused (eInvalidInput); others are normalised.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    bool isClosed() const override { return m_closed; }
    Acad::ErrorStatus setClosed(bool closed);

    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    // The area of the polygon through the vertices; the stand-in counts every segment as straight.
    Acad::ErrorStatus getArea(double& area) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;
    // The entity system of the normal, without the elevation.
    void getEcs(AcGeMatrix3d& ecs) const override;

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    std::vector<Vertex> m_vertices;
    double m_elevation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    bool m_closed = false;
};
