#include "core/util/KaRandom15.h"

#include <cassert>

int KaRandom15::Next()
{
    return static_cast<int>((m_engine() >> 16) & kMax);
}

std::uint32_t KaRandom15::Below(std::uint32_t bound)
{
    assert(bound >= 1 && bound <= (std::uint32_t{1} << 30));
    const std::uint64_t high = static_cast<std::uint64_t>(Next());
    const std::uint64_t bits = (high << 15) | static_cast<std::uint64_t>(Next());
    return static_cast<std::uint32_t>((bits * bound) >> 30);
}
