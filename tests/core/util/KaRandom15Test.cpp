// The seedable 15-bit generator.

#include "core/util/KaRandom15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(KaRandom15, TheClassicSequenceOfItsSeed)
{
    // The sequence that the classic C library rand() gives for seed 1.
    KaRandom15 random;
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(random.Next());
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    random.Seed(1);
    EXPECT_EQ(random.Next(), 41);
    KaRandom15 other(2);
    EXPECT_NE(other.Next(), 41);
}

TEST(KaRandom15, ValuesStayInTheirRange)
{
    KaRandom15 random(7);
    int lowest = KaRandom15::kMax;
    int highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int v = random.Next();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, KaRandom15::kMax);

    for (std::uint32_t bound : {1u, 3u, 1000u, 1u << 30}) {
        std::uint32_t largest = 0;
        for (int i = 0; i < 10000; ++i)
            largest = std::max(largest, random.Below(bound));
        EXPECT_LT(largest, bound);
        EXPECT_GE(largest, bound - 1 - bound / 100) << bound;
    }
}

} // namespace
