#pragma once
// Angles brought into one turn.

#include "core/KasoExport.h"

// a in [0, 2π] by whole turns; 2π itself stays 2π.
KASO_API double NormAngle(double a);
