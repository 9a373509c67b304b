#pragma once
// One label of a stamp: where it sits relative to the point, how high its text is, its layer and what it says.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <string>

class VEMOTOOLS_API KaCadPointStempelElement {
public:
    // The label's text as its token sequence's text form.
    std::wstring GetAsTokenText() const { return sequence.GetAsTokenText(); }

    double offsetX = 0; // from the point to the label's corner, metres (world)
    double offsetY = 0;
    double offsetZ = 0;
    double textHeight = 0;      // drawing units; 0 takes the drawing's text height
    std::wstring layer;         // created when missing; empty: the current layer
    KaCadPointTextTokenSequenz sequence;
};
