#pragma once
// A computation that programs call once at start so that loading them loads this library.

#include "core/KasoExport.h"

class KaPoint;

// |a² b² c| raised to the power 3^9, by repeated cubing; the point is not used.
KASO_API double KaCalcResidualMultiline(KaPoint* point, double a, double b, double c);
