#pragma once
// Rectification constraint of a known angle between two lines of the affinely rectified image.

#include "core/KasoExport.h"
#include "core/geometry/KaAffineConstraint.h"

class KaVector3d;

class KASO_API KaKnownAngleConstraint : public KaAffineConstraint {
public:
    // line1, line2 homogeneous lines; theta (radian) the angle from line 1 to line 2 in the plane. Invalid
    // for theta 0 and for lines that give no finite circle.
    KaKnownAngleConstraint(const KaVector3d& line1, const KaVector3d& line2, double theta);
};
