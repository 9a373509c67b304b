#pragma once
// The label formatter inside the drawing: labels show the coordinates of the current UCS.

#include "cadhost/AcGeVector3d.h"
#include "vemotools/cad/KaCadPointTextFormater.h"

#include <string>

class AcDbMText;

class AcDbKaCadPointTextFormater : public KaCadPointTextFormater {
public:
    // A copy of the point with x, y, z converted from world to user coordinates.
    KaPoint ToUcsPoint(const KaPoint& point) const override;
    // Turns text by the orientation options: facing the view when only that option is on; else into the plane
    // of the current UCS (its normal exactly the UCS's z axis), reading along the UCS's x axis, or along
    // (world) projected into the plane, left to right or bottom to top. True when along was turned by half a
    // turn for that.
    bool Orient(AcDbMText& text) const;
    bool Orient(AcDbMText& text, const AcGeVector3d& along) const;
};

// The text with each "\n" as the host's line break "\\P".
std::wstring KaHostLineBreaks(const std::wstring& text);
