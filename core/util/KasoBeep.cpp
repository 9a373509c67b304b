#include "KasoBeep.h"

#include "platform/Beeper.h"

bool KasoBeep(int frequency, int duration) { return kaplat::Beeper::Beep(frequency, duration); }
