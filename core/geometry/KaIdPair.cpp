#include "core/geometry/KaIdPair.h"

#include <utility>

KaIdPair::~KaIdPair() = default;

bool KaIdPair::Sort()
{
    if (m_second >= m_first)
        return false;
    std::swap(m_first, m_second);
    return true;
}
