#pragma once
// Rectification constraint of the known length ratio of two segments of the affinely rectified image.

#include "core/KasoExport.h"
#include "core/geometry/KaAffineConstraint.h"

class KaVector3d;

class KASO_API KaLenghtRatioConstraint : public KaAffineConstraint {
public:
    // segment1, segment2 the directions (Δx, Δy) of the segments; s = length of segment 1 / length of
    // segment 2 in the plane. Invalid when they give no finite circle.
    KaLenghtRatioConstraint(const KaVector3d& segment1, const KaVector3d& segment2, double s);
};
