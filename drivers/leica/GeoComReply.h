#pragma once
// Tells GeoCOM replies from GSI data and turns a reply into a measurement record.

#include "drivers/common/VemoApi.h"

#include <cstdint>

class CGeoComRPCStack;
class CGeoComReporter;

// True for a text longer than four characters whose first '%', ',' and ':' stand in that order.
bool IsGeoComReply(const char* text);

// Reports the reply's return codes and, for the answer to a distance and angle measurement, fills hz, v
// and (when the mode and return code say it is valid) the slope distance; a field that is not a finite
// number in full is left out with its flag. Returns kConverted when the record holds a measurement, else 0.
int32_t ParseGeoComReply(const char* text, MeasurementRecord& record, CGeoComRPCStack& pending,
                         const CGeoComReporter& reporter);
