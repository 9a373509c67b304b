#pragma once
// The system beeper.

#include "core/KasoExport.h"

// Sounds frequency hertz for duration milliseconds; true when the beep could be sounded.
KASO_API bool KasoBeep(int frequency, int duration);
