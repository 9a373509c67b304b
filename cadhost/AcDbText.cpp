/*
 * Builds and edits a single-line text. Setters with a limited range refuse a bad value before the
 * field is touched; the others pass theirs straight to setField. Angles go through HalfOpenTurn in
 * the constructor and in setRotation alike, while transformBy writes the members itself.
 */
#include "cadhost/AcDbText.h"

#include "cadhost/EntityAngle.h"

ACRX_DEFINE_MEMBERS(AcDbText, AcDbEntity)

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : m_position(position), m_text(text ? text : L""), m_style(style), m_height(height),
      m_rotation(cadhost::HalfOpenTurn(rotation))
{
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position)
{
    return setField(m_position, position);
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text)
{
    return setField(m_text, std::wstring(text ? text : L""));
}

Acad::ErrorStatus AcDbText::setHeight(double height)
{
    // Written as a negated test so that NaN is refused too. The constructor does accept 0, which
    // stands for the database's default height.
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    return setField(m_height, height);
}

Acad::ErrorStatus AcDbText::setRotation(double rotation)
{
    return setField(m_rotation, cadhost::HalfOpenTurn(rotation));
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal)
{
    // A zero vector has no direction to scale to unit length; (0,0,2) is stored as (0,0,1).
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    return setField(m_normal, normal.normal());
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style)
{
    return setField(m_style, style);
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode)
{
    if (mode < AcDb::kTextLeft || mode > AcDb::kTextRight)
        return Acad::eInvalidInput;
    return setField(m_horizontalMode, mode);
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode)
{
    if (mode < AcDb::kTextBase || mode > AcDb::kTextTop)
        return Acad::eInvalidInput;
    return setField(m_verticalMode, mode);
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point)
{
    return setField(m_alignmentPoint, point);
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& matrix)
{
    // The members below are changed without setField, so write access has to be checked here.
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // One height and one angle cannot express shear or unequal scaling. The refusal comes before
    // the first change, so the text is never left half transformed.
    if (!matrix.isUniScaledOrtho())
        return Acad::eInvalidInput;
    m_position.transformBy(matrix);
    // With the default alignment the text stands at m_position and the alignment point is not in
    // use.
    if (!isDefaultAlignment())
        m_alignmentPoint.transformBy(matrix);
    m_rotation = cadhost::MapAngleInPlane(matrix, m_rotation, m_normal);
    // scale() is a length, so a mirroring matrix keeps the height positive: 2.5 under scale 2
    // gives 5.
    m_height *= matrix.scale();
    return Acad::eOk;
}

void AcDbText::getEcs(AcGeMatrix3d& ecs) const
{
    ecs = AcGeMatrix3d::planeToWorld(m_normal);
}
