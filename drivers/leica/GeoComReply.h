#pragma once
// Tells GeoCOM replies from GSI data and turns a reply into a measurement record.

#include "drivers/common/VemoApi.h"

#include <cstdint>

class CGeoComRPCStack;
class CGeoComReporter;

// True for a text longer than four characters whose first '%', ',' and ':' stand in that order.
bool IsGeoComReply(const char* text);

// Reports the reply's return codes (RC_UNDEFINED too: the reply answers its request all the same) and, for the
// answer to a distance and angle measurement, marks the record kAnswersRequest and fills the values that the
// distance mode and the return codes leave valid: all after RC_OK and the two warnings of an uncorrected
// measurement, hz and v only after the three codes that keep the angles alone, none after any other code and
// after a communication error. A successful reply without a measurement (fewer than four values, a distance
// mode without values) and a field that is not a finite number in full are refused with the text as sent
// (kRefused, refusedText); the record keeps its other values. The reply to a given-up request is marked
// kLateAnswer and holds nothing; its codes are not reported. Returns kConverted when the record holds a
// measurement, else 0.
int32_t ParseGeoComReply(const char* text, MeasurementRecord& record, CGeoComRPCStack& pending,
                         const CGeoComReporter& reporter);
