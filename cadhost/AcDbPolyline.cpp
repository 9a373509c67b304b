/*
 * Stores vertices as 2D points in the plane of the normal and lifts them to world coordinates when
 * a 3D point is asked for. Normal and elevation are shared by all vertices, so setting either one
 * moves the whole curve in the world without touching the stored points. Calls that take an index
 * check it first, and a refused call leaves the polyline as it was.
 */
#include "cadhost/AcDbPolyline.h"

#include <cmath>

ACRX_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)

AcDbPolyline::AcDbPolyline(unsigned int vertexCount)
{
    m_vertices.reserve(vertexCount);
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth)
{
    if (index > m_vertices.size())
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    Vertex vertex;
    vertex.point = point;
    vertex.bulge = bulge;
    vertex.startWidth = startWidth < 0.0 ? 0.0 : startWidth;
    vertex.endWidth = endWidth < 0.0 ? 0.0 : endWidth;
    m_vertices.insert(m_vertices.begin() + index, vertex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index)
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Later vertices move down by one, so indices that callers kept beyond this one no longer fit.
    m_vertices.erase(m_vertices.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    point = m_vertices[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    const AcGePoint2d& p = m_vertices[index].point;
    // The elevation serves as z in the plane's system: with normal (0,0,1) and elevation 5, the
    // vertex (2,3) becomes (2,3,5).
    point = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    bulge = m_vertices[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    startWidth = m_vertices[index].startWidth;
    endWidth = m_vertices[index].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point)
{
    // Has to come before setField, whose argument already refers to the element.
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    return setField(m_vertices[index].point, point);
}

Acad::ErrorStatus AcDbPolyline::setElevation(double elevation)
{
    return setField(m_elevation, elevation);
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbPolyline::setClosed(bool closed)
{
    return setField(m_closed, closed);
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const
{
    return m_vertices.empty() ? Acad::eInvalidInput : getPointAt(0, point);
}

Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const
{
    if (m_vertices.empty())
        return Acad::eInvalidInput;
    // A closed polyline ends where it starts. The empty case is handled above because numVerts() -
    // 1 would wrap round to the largest unsigned value.
    return getPointAt(m_closed ? 0u : numVerts() - 1, point);
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const
{
    // Sums the cross products of neighbouring vertices, which gives twice the signed area. For
    // (0,0), (4,0), (4,3) the terms are 0, 12 and 0, so the area is 6. The sign only tells the
    // direction of travel and is dropped at the end.
    double twice = 0.0;
    const std::size_t n = m_vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& a = m_vertices[i].point;
        // The modulo joins the last vertex to the first, even when the polyline is not closed.
        // With no vertices the loop does not run and the area is 0.
        const AcGePoint2d& b = m_vertices[(i + 1) % n].point;
        twice += a.x * b.y - b.x * a.y;
    }
    area = std::fabs(twice) / 2.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Uneven scaling would turn circular arcs into elliptical ones, which a bulge cannot express.
    if (!matrix.isUniScaledOrtho())
        return Acad::eInvalidInput;
    // Points go from the old plane to the world, through the matrix, then into the new plane. The
    // old normal and elevation are needed throughout, so the members are overwritten only after
    // the loop.
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
    const AcGeVector3d normal = (matrix * m_normal).normal();
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
    const double scale = matrix.scale();
    const bool mirrored = matrix.det() < 0.0;
    // Mapping the plane's origin gives the new elevation even when there are no vertices.
    double elevation = (toPlane * (matrix * (toWorld * AcGePoint3d(0, 0, m_elevation)))).z;
    for (Vertex& v : m_vertices) {
        const AcGePoint3d mapped = toPlane * (matrix * (toWorld * AcGePoint3d(v.point.x, v.point.y, m_elevation)));
        v.point = AcGePoint2d(mapped.x, mapped.y);
        elevation = mapped.z;
        v.startWidth *= scale;
        v.endWidth *= scale;
        // Mirroring reverses the sense in which arcs turn, so a bulge of 0.5 becomes -0.5. Scaling
        // leaves bulges alone because they depend only on an angle.
        if (mirrored)
            v.bulge = -v.bulge;
    }
    m_normal = normal;
    m_elevation = elevation;
    return Acad::eOk;
}

void AcDbPolyline::getEcs(AcGeMatrix3d& ecs) const
{
    ecs = AcGeMatrix3d::planeToWorld(m_normal);
}
