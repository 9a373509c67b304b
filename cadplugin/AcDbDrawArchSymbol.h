#pragma once
// The plan symbol of a door or window and its label, drawn in the symbol's local system (the opening along
// local +X from the origin) and placed in the drawing by the placement matrix.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint3d.h"

#include <array>

class AcDbEntity;
class KaCadPointTextTokenSequenz;

class AcDbDrawArchSymbol {
public:
    AcDbDrawArchSymbol() = default;
    AcDbDrawArchSymbol(const AcDbDrawArchSymbol&) = default;
    AcDbDrawArchSymbol& operator=(const AcDbDrawArchSymbol&) = default;
    virtual ~AcDbDrawArchSymbol() = default;

    // Draw on the layer (the current one for the null id); the base draws nothing and returns false.
    virtual bool DrawSymbol(AcDbObjectId /*layer*/) { return false; }
    virtual bool DrawLabel(AcDbObjectId /*layer*/) { return false; }

    // Local to world (identity at first).
    AcGeMatrix3d placement;

protected:
    // Places a new entity built in local coordinates on the layer and appends it to model space; false when it
    // could not be appended (the entity is gone either way).
    bool AppendPlaced(AcDbEntity* entity, AcDbObjectId layer) const;
    // The label of the opening at labelPoint (local): the sequence's text for the reference point (the first
    // end of the opening) and labelPoint, with the values width, bottom, top - bottom, top (metres). It lies in
    // the plane of the current UCS along the opening and reads left to right or bottom to top there: one that
    // the opening's direction turns over is turned by half a turn, its box staying in place (see
    // AcDbKaCadPointTextFormater::Orient).
    bool AppendLabel(AcDbObjectId layer, const AcGePoint3d& labelPoint, const KaCadPointTextTokenSequenz& sequence,
                     const std::array<double, 4>& values) const;
};
