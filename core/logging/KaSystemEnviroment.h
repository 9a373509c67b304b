#pragma once
// Two process-wide settings of the running environment, kept for the programs that load the library.

#include "core/KasoExport.h"

enum eOperatingSystem : int { eOperatingSystemUnknown = 0 };
enum eKasoRunningMode : int { eKasoRunningModeDefault = 0 };

class KASO_API KaSystemEnviroment {
public:
    static void SetOperatingSystem(eOperatingSystem system);
    static eOperatingSystem GetOperatingSystem();
    static void SetRunningMode(eKasoRunningMode mode);
    static eKasoRunningMode GetRunningMode();
};
