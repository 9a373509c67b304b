/*
 * Walks the list comparing addresses only, so a foreign or null pointer is never dereferenced
 * here.
 */
#include "app/survey/KaVemoMathMeasurementList.h"

std::unique_ptr<KaVemoMathMeasurement> KaVemoMathMeasurementList::Remove(KaVemoMathMeasurement* measurement)
{
    for (KaVemoMathMeasurement* m = First(); m; m = m->Next()) {
        if (m == measurement)
            return std::unique_ptr<KaVemoMathMeasurement>(Subtract(m));
    }
    return nullptr;
}
