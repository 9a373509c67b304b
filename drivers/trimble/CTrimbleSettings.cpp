#include "drivers/trimble/CTrimbleSettings.h"

DriverSettingsLayout CTrimbleSettings::Layout(TrimbleBuild build)
{
    const bool m5 = build == TrimbleBuild::M5;
    DriverSettingsLayout layout;
    layout.driverKey = m5 ? "Trimble" : "TrimbleGeodimeter";
    layout.texts = {
        {"ACK", "", vemo::kCapAcknowledge},
        {"LASERON", m5 ? "?\\r\\n" : "", vemo::kCapLaser},
        {"LASEROFF", m5 ? "?\\r\\n" : ""},
        {"INIT", ""},
        {"GETMEASREC", m5 ? "FMW\\r" : "", vemo::kCapMeasureAngles},
        {"GETMEASDIST", m5 ? "FMD\\r" : "TG<\\r", vemo::kCapMeasureDistance},
        {"GETMEASALL", m5 ? "FMS\\r" : "", vemo::kCapMeasureAll},
    };
    layout.defaultDevice.terminator = m5 ? '\r' : '>';
    return layout;
}
