#pragma once
// The body of vemo_configure: a driver's settings dialog, run modally without an owner window.

#include "drivers/common/PropertyDialogTemplate.h"

#include <cstdint>

class CDriverSettings;

// Returns 0 whether the user confirmed or cancelled; a confirmed dialog has changed the settings. Needs a
// QApplication on the calling thread: without one nothing is shown and nothing changes.
int32_t RunSettingsDialog(CDriverSettings& settings, const PropertyDialogTemplate& dialogTemplate);
