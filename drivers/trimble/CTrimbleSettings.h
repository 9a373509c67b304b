#pragma once
// The settings of a Trimble driver build: its registry key, its default command texts and terminator.

#include "drivers/common/CDriverSettings.h"

enum class TrimbleBuild { M5, Geodimeter };

class CTrimbleSettings : public CDriverSettings {
public:
    explicit CTrimbleSettings(TrimbleBuild build) : CDriverSettings(Layout(build)) {}

    static DriverSettingsLayout Layout(TrimbleBuild build);
};
