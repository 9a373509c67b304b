#pragma once
// Base of the entities with a start and an end: closest points, ends and area.

#include "cadhost/AcDbEntity.h"

class CADHOST_API AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve)

    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    // The point of the curve nearest to given; with extend the curve is taken as unbounded.
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                                bool extend = false) const;
    // Area enclosed by the curve (an open curve closed by a straight line), in square drawing units.
    virtual Acad::ErrorStatus getArea(double& area) const;
    virtual bool isClosed() const { return false; }
};
