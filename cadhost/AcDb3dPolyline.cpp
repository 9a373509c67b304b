#include "cadhost/AcDb3dPolyline.h"

ACRX_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : m_type(type), m_vertices(vertices), m_closed(closed)
{
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(const AcGePoint3d& point)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_vertices.append(point);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed()
{
    return setField(m_closed, true);
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen()
{
    return setField(m_closed, false);
}

Acad::ErrorStatus AcDb3dPolyline::getStartPoint(AcGePoint3d& point) const
{
    if (m_vertices.isEmpty())
        return Acad::eInvalidInput;
    point = m_vertices[0];
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndPoint(AcGePoint3d& point) const
{
    if (m_vertices.isEmpty())
        return Acad::eInvalidInput;
    point = m_closed ? m_vertices[0] : m_vertices[m_vertices.length() - 1];
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    for (AcGePoint3d& p : m_vertices)
        p.transformBy(matrix);
    return Acad::eOk;
}
