#pragma once
// Defines a plane from points: fits the active points (flag bit 4) of a point list and appends the plane to a
// plane list under the next free number.

#include "core/geometry/KaCalcPlane.h"
#include "vemotools/VemoToolsExport.h"

#include <string>

class KaPlane;
class KaPlaneList;
class KaPointList;

class VEMOTOOLS_API KaSipDefinition {
public:
    // The point flag bit "used for the plane".
    static constexpr int kFlagActive = 4;

    // Fits the active points of points (their residuals are written into them) and appends the plane, named
    // name or "Ebene <number>" when name is empty. The new plane, or null when the fit failed: fit then holds
    // the status and planes is unchanged.
    static KaPlane* FitActivePoints(KaPointList& points, KaPlaneList& planes, const std::wstring& name,
                                    KaCalcPlane& fit);
    // The user's message for a failed fit's status; empty for StatusOk.
    static std::wstring StatusText(KaCalcPlane::eStatus status);
};
