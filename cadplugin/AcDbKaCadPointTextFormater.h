#pragma once
// The label formatter inside the drawing: labels show the coordinates of the current UCS.

#include "vemotools/cad/KaCadPointTextFormater.h"

class AcDbKaCadPointTextFormater : public KaCadPointTextFormater {
public:
    // A copy of the point with x, y, z converted from world to user coordinates.
    KaPoint ToUcsPoint(const KaPoint& point) const override;
};
