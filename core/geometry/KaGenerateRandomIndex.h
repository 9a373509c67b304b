#pragma once
// Draws subsets of k distinct indices from [0, n) for a random-sample search. Each draw is uniform over
// the subsets; a subset drawn before (recognised by the CRC-32 of its indices) is drawn again, up to 41
// draws in all, until more than 0.8 of all possible subsets have been seen.

#include "core/KasoExport.h"

#include <cstdint>
#include <set>
#include <vector>

class KaRandom15;

class KASO_API KaGenerateRandomIndex {
public:
    // Draws the first subset with random, which the object borrows for later draws. k or n 0 draws
    // nothing; k > n draws all n indices. n lies in 0 ... 2^30.
    KaGenerateRandomIndex(std::uint32_t k, std::uint32_t n, KaRandom15& random);
    KaGenerateRandomIndex(const KaGenerateRandomIndex&) = delete;
    KaGenerateRandomIndex& operator=(const KaGenerateRandomIndex&) = delete;
    virtual ~KaGenerateRandomIndex();

    // Draws the next subset, avoiding those drawn before.
    void Next();

    // The indices of the current subset, ascending; empty when k or n is 0.
    const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }
    // The number of possible subsets, n over k rounded up after adding 0.5; 0 when k > n or k or n is 0.
    double GetSubsetCount() const { return m_subsetCount; }

private:
    // One subset of min(k, n) indices by a partial Fisher-Yates shuffle.
    void DrawSubset();
    std::uint32_t Checksum() const;

    std::uint32_t m_k;
    std::uint32_t m_n;
    KaRandom15& m_random;
    std::vector<std::uint32_t> m_indices;
    std::set<std::uint32_t> m_subset;
    std::set<std::uint32_t> m_checksums;
    double m_subsetCount = 0;
};
