#include "cadhost/AcDbArc.h"

#include "cadhost/EntityAngle.h"

#include <cmath>

ACRX_DEFINE_MEMBERS(AcDbArc, AcDbCurve)

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle)
{
}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center),
      m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()),
      m_radius(std::fabs(radius)),
      m_start(cadhost::HalfOpenTurn(startAngle)),
      m_end(cadhost::HalfOpenTurn(endAngle))
{
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center)
{
    return setField(m_center, center);
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbArc::setRadius(double radius)
{
    if (!(radius > 0.0))
        return Acad::eInvalidInput;
    return setField(m_radius, radius);
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle)
{
    return setField(m_start, cadhost::HalfOpenTurn(angle));
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle)
{
    return setField(m_end, cadhost::HalfOpenTurn(angle));
}

AcGePoint3d AcDbArc::pointAt(double angle) const
{
    return m_center + cadhost::DirectionInPlane(angle, m_normal) * m_radius;
}

Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const
{
    point = pointAt(m_start);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const
{
    point = pointAt(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (!matrix.isUniScaledOrtho())
        return Acad::eInvalidInput;
    const AcGePoint3d start = matrix * pointAt(m_start);
    const AcGePoint3d end = matrix * pointAt(m_end);
    const AcGePoint3d center = matrix * m_center;
    // The linear part of a reflection turns the normal the wrong way round: the arc then runs clockwise
    // about the mapped normal, so start and end change places.
    const bool mirrored = matrix.det() < 0.0;
    m_center = center;
    m_normal = (matrix * m_normal).normal();
    m_radius *= matrix.scale();
    m_start = cadhost::AngleInPlane(mirrored ? end - center : start - center, m_normal);
    m_end = cadhost::AngleInPlane(mirrored ? start - center : end - center, m_normal);
    return Acad::eOk;
}

void AcDbArc::getEcs(AcGeMatrix3d& ecs) const
{
    ecs = AcGeMatrix3d::planeToWorld(m_normal);
}
