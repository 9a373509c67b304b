#pragma once
// A single-line text: world position of its left base point, height (drawing units), rotation (radian,
// about the normal from the x axis of the normal's own system), normal and text style. A text aligned other
// than left on its base line stands at its alignment point (world), the way its two modes say. A text added to a
// block with height 0 gets the database's TEXTSIZE, with the null style the current text style.

#include "cadhost/AcDbEntity.h"

#include <string>

class CADHOST_API AcDbText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbText)

    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);
    AcDbObject* clone() const override { return new AcDbText(*this); }

    AcGePoint3d position() const { return m_position; }
    const ACHAR* textString() const { return m_text.c_str(); }
    double height() const { return m_height; }
    double rotation() const { return m_rotation; }
    AcGeVector3d normal() const { return m_normal; }
    AcDbObjectId textStyle() const { return m_style; }
    AcDb::TextHorzMode horizontalMode() const { return m_horizontalMode; }
    AcDb::TextVertMode verticalMode() const { return m_verticalMode; }
    AcGePoint3d alignmentPoint() const { return m_alignmentPoint; }
    // Whether the text stands at its alignment point rather than at its position.
    bool isDefaultAlignment() const
    {
        return m_horizontalMode == AcDb::kTextLeft && m_verticalMode == AcDb::kTextBase;
    }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    Acad::ErrorStatus setTextString(const ACHAR* text);
    Acad::ErrorStatus setHeight(double height);
    Acad::ErrorStatus setRotation(double rotation);
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;
    void getEcs(AcGeMatrix3d& ecs) const override;

private:
    friend class AcDbBlockTableRecord;
    AcGePoint3d m_position;
    std::wstring m_text;
    AcDbObjectId m_style;
    double m_height = 0.0;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcDb::TextHorzMode m_horizontalMode = AcDb::kTextLeft;
    AcDb::TextVertMode m_verticalMode = AcDb::kTextBase;
    AcGePoint3d m_alignmentPoint;
};
