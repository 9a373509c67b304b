#pragma once
// A circular arc: world centre, unit normal, radius, and start and end angle in radian, measured
// counter-clockwise about the normal from the x axis of the normal's own system (the arbitrary-axis rule),
// kept in [0, 2π). The arc runs counter-clockwise from the start angle to the end angle.

#include "cadhost/AcDbCurve.h"

class CADHOST_API AcDbArc : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbArc)

    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
    AcDbObject* clone() const override { return new AcDbArc(*this); }

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    double radius() const { return m_radius; }
    double startAngle() const { return m_start; }
    double endAngle() const { return m_end; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    // A zero normal is refused (eInvalidInput); others are normalised.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus setRadius(double radius);
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);

    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    // Maps centre, normal and both ends; a reflection swaps the ends so the arc stays counter-clockwise.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix) override;
    void getEcs(AcGeMatrix3d& ecs) const override;

private:
    AcGePoint3d pointAt(double angle) const;

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
};
