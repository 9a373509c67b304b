#pragma once
// The settings dialog of a Trimble driver build: the command texts, the device values and, in the
// Geodimeter build, the record terminator ("End Of Text").

#include "drivers/common/PropertyDialogTemplate.h"
#include "drivers/trimble/CTrimbleSettings.h"

PropertyDialogTemplate TrimbleDialogTemplate(TrimbleBuild build);
