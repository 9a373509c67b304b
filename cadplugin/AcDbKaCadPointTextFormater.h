#pragma once
// The label formatter inside the drawing: labels show the coordinates of the current UCS.

#include "vemotools/cad/KaCadPointTextFormater.h"

#include <string>

class AcDbMText;

class AcDbKaCadPointTextFormater : public KaCadPointTextFormater {
public:
    // A copy of the point with x, y, z converted from world to user coordinates.
    KaPoint ToUcsPoint(const KaPoint& point) const override;
    // Turns text by the orientation options: into the UCS plane, or facing the view; else leaves it as it is.
    void Orient(AcDbMText& text) const;
};

// The text with each "\n" as the host's line break "\\P".
std::wstring KaHostLineBreaks(const std::wstring& text);
