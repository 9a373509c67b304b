#pragma once
// Shared pieces of the station window tests: a measurement record made from an observation.

#include "drivers/common/VemoApi.h"
#include "tests/app/survey/SurveyTestSupport.h"

namespace station_test {

// flags: which values the record says it holds (default Hz, V and distance).
inline MeasurementRecord Record(const survey_test::Observation& o, unsigned flags = 0x0E)
{
    MeasurementRecord record{};
    record.flags = flags;
    record.hz = o.hz;
    record.v = o.v;
    record.slopeDistance = o.d;
    return record;
}

} // namespace station_test
