#pragma once
// Rectification constraint of two equal but unknown angles: the one between lines 1 and 2 equals the one
// between lines 3 and 4 of the affinely rectified image.

#include "core/KasoExport.h"
#include "core/geometry/KaAffineConstraint.h"

class KaVector3d;

class KASO_API KaUnknownAngleConstraint : public KaAffineConstraint {
public:
    // Homogeneous lines. Invalid when they give no finite circle.
    KaUnknownAngleConstraint(const KaVector3d& line1, const KaVector3d& line2, const KaVector3d& line3,
                             const KaVector3d& line4);
};
