#pragma once
// An insertion of a block definition: world position of the block's origin, uniform scale, rotation
// (radian, about the normal from the x axis of the normal's own system) and normal.

#include "cadhost/AcDbEntity.h"

class CADHOST_API AcDbBlockReference : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockReference)

    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
        : m_position(position), m_block(blockTableRecord)
    {
    }
    AcDbObject* clone() const override { return new AcDbBlockReference(*this); }

    AcGePoint3d position() const { return m_position; }
    AcDbObjectId blockTableRecord() const { return m_block; }
    double rotation() const { return m_rotation; }
    double scaleFactor() const { return m_scale; }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
    Acad::ErrorStatus setRotation(double rotation);
    Acad::ErrorStatus setScaleFactor(double scale);
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;
    void getEcs(AcGeMatrix3d& ecs) const override;

private:
    AcGePoint3d m_position;
    AcDbObjectId m_block;
    double m_rotation = 0.0;
    double m_scale = 1.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
