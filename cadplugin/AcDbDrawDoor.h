#pragma once
// A door in plan: the leaf standing on the station's side of the wall and its swing, hinged at the first
// (left) or second end of the opening, and its label. Dimensions in metres; heights are the z values of the
// measured points.

#include "cadplugin/AcDbDrawArchSymbol.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

class AcDbDrawDoor : public AcDbDrawArchSymbol {
public:
    // The label shown until the user sets one: width and height of the opening.
    static constexpr const wchar_t* kDefaultLabel = L"B {V0:2}{NL}H {V2:2}";

    AcDbDrawDoor() : label(kDefaultLabel) {}

    // Leaf and swing (true when both were appended).
    bool DrawSymbol(AcDbObjectId layer) override;
    // The label at (width / 8, width) in the symbol's system.
    bool DrawLabel(AcDbObjectId layer) override;

    // From and to the registry; a missing or unreadable value, or a width not above 0, keeps the field.
    void ReadSettings();
    bool SaveSettings() const;

    double width = 1.0;
    double top = 2.0;    // height of the door's top
    double bottom = 0.0; // height of the threshold
    int hingedLeft = 1;  // 0: hinged at the second (clockwise) end
    KaCadPointTextTokenSequenz label;
};
