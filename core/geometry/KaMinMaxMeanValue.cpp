#include "core/geometry/KaMinMaxMeanValue.h"

#include <algorithm>

void KaMinMaxMeanValue::Add(double value)
{
    ++m_count;
    m_min = std::min(m_min, value);
    m_max = std::max(m_max, value);
    m_sum += value;
}
