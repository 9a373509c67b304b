#pragma once
// Turns the GSI words of a text, from an offset on, into one measurement record.

#include "drivers/common/VemoApi.h"

#include <cstdint>

class CGeoComSettings;

// Fills the zeroed record from the words whose indices the settings configure. The record ends before a
// word whose field it already holds; offset then points just after the record's last word and the result
// is kConverted | kMoreRecords. At the end of the text offset points there and the result is kConverted
// when any field was set, else 0.
int32_t ParseGsiRecord(const char* text, MeasurementRecord& record, int32_t& offset, const CGeoComSettings& settings);
