/*
 * Keeps a text's orientation as one angle in the plane of its normal and works out the world
 * direction from the two on request. Setters store through setField, several after checking the
 * value, and a refused call changes nothing.
 */
#include "cadhost/AcDbMText.h"

#include "cadhost/EntityAngle.h"

ACRX_DEFINE_MEMBERS(AcDbMText, AcDbEntity)

AcGeVector3d AcDbMText::direction() const
{
    return cadhost::DirectionInPlane(m_rotation, m_normal);
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& location)
{
    return setField(m_location, location);
}

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* contents)
{
    // A null pointer is stored as empty text. The std::wstring is built here because setField
    // deduces one type from both arguments.
    return setField(m_contents, std::wstring(contents ? contents : L""));
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height)
{
    // Written as a negation so that NaN is refused too.
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    return setField(m_height, height);
}

Acad::ErrorStatus AcDbMText::setRotation(double rotation)
{
    return setField(m_rotation, cadhost::HalfOpenTurn(rotation));
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style)
{
    return setField(m_style, style);
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment)
{
    // An enum variable can hold a number outside its named values, hence the check for 1 to 9.
    if (attachment < kTopLeft || attachment > kBottomRight)
        return Acad::eInvalidInput;
    return setField(m_attachment, attachment);
}

Acad::ErrorStatus AcDbMText::setWidth(double width)
{
    if (width < 0.0)
        return Acad::eInvalidInput;
    return setField(m_width, width);
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction)
{
    if (direction.isZeroLength())
        return Acad::eInvalidInput;
    // The angle is measured against the current normal, so set the normal first; a later setNormal
    // keeps the angle and so turns the world direction.
    return setField(m_rotation, cadhost::AngleInPlane(direction, m_normal));
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& matrix)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // One height and one angle cannot describe sheared or unevenly scaled text, so such a matrix
    // is refused before any field changes.
    if (!matrix.isUniScaledOrtho())
        return Acad::eInvalidInput;
    m_location.transformBy(matrix);
    m_rotation = cadhost::MapAngleInPlane(matrix, m_rotation, m_normal);
    // At scale 2 a height of 2.5 becomes 5, while a width of 0 stays 0.
    m_height *= matrix.scale();
    m_width *= matrix.scale();
    return Acad::eOk;
}

void AcDbMText::getEcs(AcGeMatrix3d& ecs) const
{
    ecs = AcGeMatrix3d::planeToWorld(m_normal);
}
