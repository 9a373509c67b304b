#include "drivers/common/KaVemoProtocol.h"
#include "drivers/common/CDriverSettings.h"

std::optional<std::string> KaVemoProtocol::ConfiguredCommand(CDriverSettings& settings, uint32_t type, void* param)
{
    switch (type) {
    case vemo::kInitialise:
        return settings.Decoded("INIT");
    case vemo::kLaser:
        return settings.Decoded(ReadSwitch(param) ? "LASERON" : "LASEROFF");
    case vemo::kAcknowledge:
        return settings.Decoded("ACK");
    case vemo::kMeasureAngles:
        return settings.Decoded("GETMEASREC");
    case vemo::kMeasureDistance:
        return settings.Decoded("GETMEASDIST");
    case vemo::kMeasureAll:
        return settings.Decoded("GETMEASALL");
    default:
        return std::nullopt;
    }
}
