#pragma once
// Running statistic of a series of values: count, minimum, maximum and sum.

#include "core/KasoExport.h"

#include <cfloat>
#include <cstdint>

class KASO_API KaMinMaxMeanValue {
public:
    void Reset() { *this = KaMinMaxMeanValue(); }
    void Add(double value);

    std::int32_t Count() const { return m_count; }
    // DBL_MAX, resp. -DBL_MAX, while empty.
    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Sum() const { return m_sum; }
    // 0 while empty.
    double Mean() const { return m_count > 0 ? m_sum / m_count : 0.0; }

private:
    std::int32_t m_count = 0;
    double m_min = DBL_MAX;
    double m_max = -DBL_MAX;
    double m_sum = 0.0;
};
