#include "KaSystemEnviroment.h"

namespace {

eOperatingSystem g_operatingSystem = eOperatingSystemUnknown;
eKasoRunningMode g_runningMode = eKasoRunningModeDefault;

} // namespace

void KaSystemEnviroment::SetOperatingSystem(eOperatingSystem system)
{
    g_operatingSystem = system;
}

eOperatingSystem KaSystemEnviroment::GetOperatingSystem()
{
    return g_operatingSystem;
}

void KaSystemEnviroment::SetRunningMode(eKasoRunningMode mode)
{
    g_runningMode = mode;
}

eKasoRunningMode KaSystemEnviroment::GetRunningMode()
{
    return g_runningMode;
}
