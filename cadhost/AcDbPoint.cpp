/*
 * Changes a point's position and normal, refusing a zero normal and objects that are not open for
 * write.
 */
#include "cadhost/AcDbPoint.h"

ACRX_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position)
{
    return setField(m_position, position);
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_position.transformBy(matrix);
    // Made unit length again, since the matrix may scale.
    m_normal = (matrix * m_normal).normal();
    return Acad::eOk;
}
