#pragma once
// GSI angles in unit 4, 360° sexagesimal, shared by the core library's GSI import and the Leica driver.

#include "core/KasoExport.h"

// The data digits DDDMMSSs (degrees, minutes, seconds, tenths of a second) read as one number, e.g.
// 12345120 for 123° 45' 12.0", as radian with the number's sign. Digits before the degrees count as
// hundreds of degrees and more.
KASO_API double KaGsiSexagesimalToRadian(double digits);
