/*
 * Implements a line entity whose setters store through setField, so they fail with
 * eNotOpenForWrite and change nothing unless the object may be written.
 */
#include "cadhost/AcDbLine.h"

#include <algorithm>

ACRX_DEFINE_MEMBERS(AcDbLine, AcDbCurve)

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point)
{
    return setField(m_start, point);
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point)
{
    return setField(m_end, point);
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const
{
    point = m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const
{
    point = m_end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const
{
    // Projects the given point onto the line, with t = 0 at the start and t = 1 at the end. For a
    // line from (0,0,0) to (10,0,0), the point (15,3,0) gives t = 150 / 100 = 1.5, so the result
    // is (15,0,0) with extend and (10,0,0) after clamping.
    const AcGeVector3d d = m_end - m_start;
    const double len2 = d.lengthSqrd();
    if (len2 == 0.0) {
        closest = m_start;
        return Acad::eOk;
    }
    double t = (given - m_start).dotProduct(d) / len2;
    if (!extend)
        t = std::clamp(t, 0.0, 1.0);
    closest = m_start + d * t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_start.transformBy(matrix);
    m_end.transformBy(matrix);
    // A scaling matrix changes the vector's length, so it is brought back to unit length.
    m_normal = (matrix * m_normal).normal();
    return Acad::eOk;
}
