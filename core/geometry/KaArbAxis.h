#pragma once
// The arbitrary-axis rule of the DXF format: the coordinate system of a plane from its normal.

#include "core/KasoExport.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaVector3d.h"

// The unit x and y axes of the plane system of normal; normal itself is not normalised.
KASO_API void ArbAxisAlg(const KaVector3d& normal, KaVector3d& xAxis, KaVector3d& yAxis);

// Plane ("entity") coordinates to world coordinates: the columns are the two axes of ArbAxisAlg and normal
// as given, no translation. Its inverse takes a plane through the origin with this normal to z = 0.
KASO_API KaAffinMap3d MapEcsToWcs(const KaVector3d& normal);
