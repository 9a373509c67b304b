#pragma once
// The owning list of the measurements of a station computation.

#include "app/survey/KaVemoMathMeasurement.h"
#include "core/objects/TKaListHeader.h"

#include <memory>

class KaVemoMathMeasurementList : public TKaListHeader<KaVemoMathMeasurement> {
public:
    // Takes the measurement out of the list and hands it over; null when it is not in this list.
    std::unique_ptr<KaVemoMathMeasurement> Remove(KaVemoMathMeasurement* measurement);
};
