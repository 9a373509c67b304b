#pragma once
// Exercise of the 2D inside tests and line intersections on fixed figures; the results are discarded.

#include "core/KasoExport.h"

KASO_API void Ka2d_DbgPrintfSelftest();
