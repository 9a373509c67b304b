#pragma once
// The settings dialog of the GeoCOM/GSI driver: the record terminator and GSI word indices, the acknowledge
// text and the device values.

#include "drivers/common/PropertyDialogTemplate.h"

PropertyDialogTemplate GeoComDialogTemplate();
