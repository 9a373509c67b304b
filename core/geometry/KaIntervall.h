#pragma once
// Common part of two intervals of numbers.

#include "core/KasoExport.h"

// lo and hi = the common part of [a1, a2] and [b1, b2] (each given in either order). Intervals without a
// common part, and intervals that only touch (an end of one is the start of the other), give 0 and 0.
KASO_API void KaIntervall(double& lo, double& hi, double a1, double a2, double b1, double b2);
