/*
 * Draws a door's leaf and swing in the symbol's local system, leaving placement and appending to
 * the base class, and keeps the door's dimensions and label in the registry.
 */
#include "cadplugin/AcDbDrawDoor.h"

#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbLine.h"
#include "cadplugin/KaArchToolRegistry.h"

#include <numbers>

bool AcDbDrawDoor::DrawSymbol(AcDbObjectId layer)
{
    const double w = width;
    constexpr double pi = std::numbers::pi;
    bool appended = true;
    if (hingedLeft) {
        appended &= AppendPlaced(new AcDbLine({0, 0, 0}, {0, -w, 0}), layer);
        appended &= AppendPlaced(new AcDbArc({0, 0, 0}, w, -pi / 2, 0), layer);
    } else {
        appended &= AppendPlaced(new AcDbLine({w, -w, 0}, {w, 0, 0}), layer);
        // Arcs run counterclockwise. From the hinge at (w, 0), this one goes from (0, 0) to the
        // leaf's free end at (w, -w); with the left hinge it goes from (0, -w) to (w, 0).
        appended &= AppendPlaced(new AcDbArc({w, 0, 0}, w, pi, -pi / 2), layer);
    }
    return appended;
}

bool AcDbDrawDoor::DrawLabel(AcDbObjectId layer)
{
    // The label's {V2} is the third value, the height: top 2.0 and bottom 0.0 give 2.0.
    return AppendLabel(layer, {width / 8, width, 0}, label, {width, bottom, top - bottom, top});
}

void AcDbDrawDoor::ReadSettings()
{
    // A width of 0 or less (an older version saved 0 after a failed width measurement) would cut no opening.
    double kept = width;
    KaArchToolRegistry::ReadNumber("DoorWidth", kept);
    if (kept > 0)
        width = kept;
    KaArchToolRegistry::ReadNumber("DoorTop", top);
    KaArchToolRegistry::ReadNumber("DoorBottom", bottom);
    KaArchToolRegistry::ReadInteger("DoorLeft", hingedLeft);
    KaArchToolRegistry::ReadLabel(KaArchToolRegistry::kDoorLabelKey, label);
}

bool AcDbDrawDoor::SaveSettings() const
{
    // With &= each value is still written after an earlier one failed.
    bool saved = KaArchToolRegistry::WriteNumber("DoorWidth", width);
    saved &= KaArchToolRegistry::WriteNumber("DoorTop", top);
    saved &= KaArchToolRegistry::WriteNumber("DoorBottom", bottom);
    saved &= KaArchToolRegistry::WriteInteger("DoorLeft", hingedLeft);
    saved &= KaArchToolRegistry::SaveLabel(KaArchToolRegistry::kDoorLabelKey, label);
    return saved;
}
