/*
 * Holds a point as a world position and a unit normal that starts as the z axis.
 */
#pragma once
// A point entity at a world position.

#include "cadhost/AcDbEntity.h"

class CADHOST_API AcDbPoint : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbPoint)

    AcDbPoint() = default;
    // Explicit, so a bare coordinate never turns into an entity unnoticed.
    explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
    AcDbObject* clone() const override { return new AcDbPoint(*this); }

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;

private:
    AcGePoint3d m_position;
    // Both setNormal and transformBy normalise before storing here.
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
