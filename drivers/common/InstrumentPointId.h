#pragma once
// A point id as an instrument sends it: a whole number becomes the record's point number, an id with
// letters its point name, so that the id is kept either way.

#include "drivers/common/VemoApi.h"

#include <string_view>

// Stores the id (blanks around it ignored) and sets kHasPointNumber or kHasPointName; false, storing
// nothing, for an empty id and for one that is no number and holds other than visible ASCII characters or
// more than fit the record's name.
bool StorePointId(std::string_view id, MeasurementRecord& record);
