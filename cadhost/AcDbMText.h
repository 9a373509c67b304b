#pragma once
// A multi-line text: world location of its attachment point, contents in the host's format ("\P" is a line
// break), text height, rotation (radian, about the normal from the x axis of the normal's own system),
// normal, text style and attachment. Setting the normal keeps the rotation. Height 0 and the null style
// are replaced on adding to a block as for AcDbText.

#include "cadhost/AcDbEntity.h"

#include <string>

class CADHOST_API AcDbMText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbMText)

    enum AttachmentPoint { kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5,
                           kMiddleRight = 6, kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9 };

    AcDbMText() = default;
    AcDbObject* clone() const override { return new AcDbMText(*this); }

    AcGePoint3d location() const { return m_location; }
    const ACHAR* contents() const { return m_contents.c_str(); }
    double textHeight() const { return m_height; }
    double rotation() const { return m_rotation; }
    AcGeVector3d normal() const { return m_normal; }
    AcDbObjectId textStyle() const { return m_style; }
    AttachmentPoint attachment() const { return m_attachment; }
    double width() const { return m_width; }
    // The text's x direction in world coordinates (unit length).
    AcGeVector3d direction() const;
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    Acad::ErrorStatus setContents(const ACHAR* contents);
    Acad::ErrorStatus setTextHeight(double height);
    Acad::ErrorStatus setRotation(double rotation);
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
    Acad::ErrorStatus setWidth(double width);
    // The rotation becomes the angle of the direction projected into the text's plane.
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;
    void getEcs(AcGeMatrix3d& ecs) const override;

private:
    friend class AcDbBlockTableRecord;
    AcGePoint3d m_location;
    std::wstring m_contents;
    AcDbObjectId m_style;
    double m_height = 0.0;
    double m_rotation = 0.0;
    double m_width = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AttachmentPoint m_attachment = kTopLeft;
};
