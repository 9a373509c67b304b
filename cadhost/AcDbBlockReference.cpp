/*
 * Edits the placement of a block insertion. The setters hand their value to setField once bad
 * input is refused, while transformBy checks write access itself and updates position, rotation
 * and scale together. getEcs depends on the normal alone, so position, rotation and scale are not
 * in it.
 */
#include "cadhost/AcDbBlockReference.h"

#include "cadhost/EntityAngle.h"

ACRX_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position)
{
    return setField(m_position, position);
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block)
{
    return setField(m_block, block);
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double rotation)
{
    return setField(m_rotation, cadhost::HalfOpenTurn(rotation));
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactor(double scale)
{
    if (scale == 0.0)
        return Acad::eInvalidInput;
    return setField(m_scale, scale);
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Refusal comes before the first assignment, so a rejected matrix leaves the reference as it
    // was.
    if (!matrix.isUniScaledOrtho() || matrix.det() < 0.0)
        return Acad::eInvalidInput;
    m_position.transformBy(matrix);
    m_rotation = cadhost::MapAngleInPlane(matrix, m_rotation, m_normal);
    m_scale *= matrix.scale();
    return Acad::eOk;
}

void AcDbBlockReference::getEcs(AcGeMatrix3d& ecs) const
{
    ecs = AcGeMatrix3d::planeToWorld(m_normal);
}
