#pragma once
// The settings of the Topcon driver: its registry key, the record terminator text, the positioning texts
// and the default command blocks with their control characters.

#include "drivers/common/CDriverSettings.h"

class CTopconSettings : public CDriverSettings {
public:
    CTopconSettings() : CDriverSettings(Layout()) {}

    static DriverSettingsLayout Layout();
};
