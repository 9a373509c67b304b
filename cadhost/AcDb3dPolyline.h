#pragma once
// A polyline through world points. The stand-in keeps the vertices in the polyline itself: they are read
// with numVerts and vertexAt, not as separate vertex objects.

#include "cadhost/AcDbCurve.h"

class CADHOST_API AcDb3dPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dPolyline)

    AcDb3dPolyline() = default;
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
    AcDbObject* clone() const override { return new AcDb3dPolyline(*this); }

    AcDb::Poly3dType polyType() const { return m_type; }
    int numVerts() const { return m_vertices.length(); }
    AcGePoint3d vertexAt(int index) const { return m_vertices[index]; }
    Acad::ErrorStatus appendVertex(const AcGePoint3d& point);
    bool isClosed() const override { return m_closed; }
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();

    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;

private:
    AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
    AcGePoint3dArray m_vertices;
    bool m_closed = false;
};
