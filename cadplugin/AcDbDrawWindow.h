#pragma once
// A window in plan: the outline of the jamb at each side of the opening, reaching A into the wall from the
// opening's line, B along it and C further on (metres), and its label.

#include "cadplugin/AcDbDrawArchSymbol.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

class AcDbDrawWindow : public AcDbDrawArchSymbol {
public:
    // The label shown until the user sets one: width, height and parapet height of the opening.
    static constexpr const wchar_t* kDefaultLabel = L"B {V0:2}{NL}H {V2:2}{NL}Br {V1:2}";

    AcDbDrawWindow() : label(kDefaultLabel) {}

    // The two jamb outlines as 3D polylines (true when both were appended).
    bool DrawSymbol(AcDbObjectId layer) override;
    // The label at (width / 8, -width / 10) in the symbol's system.
    bool DrawLabel(AcDbObjectId layer) override;

    // From and to the registry; a missing or unreadable value, or a width not above 0, keeps the field.
    void ReadSettings();
    bool SaveSettings() const;

    double a = 0.1;
    double b = 0.1;
    double c = 0.1;
    double width = 1.0;
    double top = 2.0;    // height of the window's top
    double bottom = 1.0; // parapet height
    KaCadPointTextTokenSequenz label;
};
