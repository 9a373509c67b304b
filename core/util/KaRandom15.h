#pragma once
// Seedable pseudo-random integers from 0 to 32767, the range of the classic C library rand(). Each object
// has its own state, so the same seed gives the same sequence; one thread uses an object at a time.

#include "core/KasoExport.h"

#include <cstdint>
#include <random>

class KASO_API KaRandom15 {
public:
    static constexpr int kMax = 32767;
    static constexpr std::uint32_t kDefaultSeed = 1;

    explicit KaRandom15(std::uint32_t seed = kDefaultSeed) : m_engine(seed) {}

    // Starts the sequence of seed again.
    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    // The next value, 0 ... kMax.
    int Next();
    // A value in [0, bound) from two values (30 bits); bound lies in 1 ... 2^30.
    std::uint32_t Below(std::uint32_t bound);

private:
    // state = 214013 · state + 2531011 mod 2^32; a value is bits 16 to 30 of the state.
    std::linear_congruential_engine<std::uint32_t, 214013u, 2531011u, 0u> m_engine;
};
