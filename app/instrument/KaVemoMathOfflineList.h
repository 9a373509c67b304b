#pragma once
// Measurements grouped by blocks of point numbers: a block holds the numbers from k * 10^n to
// (k + 1) * 10^n - 1. Groups keep the order of their first measurement, measurements the source order.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/instrument/KaVemoMathOfflineListnode.h"
#include "core/objects/TKaListHeader.h"

#include <cstdint>

class KaVemoMathOfflineList : public TKaListHeader<KaVemoMathOfflineListnode> {
public:
    // Groups copies of the source's measurements with the block size 10^n. A measurement without a point
    // number counts as number 0; the number is read as unsigned, so -1 is 4294967295.
    KaVemoMathOfflineList(const TKaListHeader<KaTheodolitMeasurement>& source, std::int32_t n);

    std::int32_t GetExponent() const { return m_exponent; }
    // The group of the block that holds the point number, or null.
    KaVemoMathOfflineListnode* FindGroup(std::uint32_t pointNumber) const;

private:
    std::uint32_t KeyOf(std::uint32_t pointNumber) const;

    std::int32_t m_exponent;
    std::uint64_t m_blockSize;
};
