#pragma once
// The settings dialog of the Topcon driver: the record terminator, the command texts and the device values.

#include "drivers/common/PropertyDialogTemplate.h"

PropertyDialogTemplate TopconDialogTemplate();
