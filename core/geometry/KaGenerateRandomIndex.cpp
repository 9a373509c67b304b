#include "core/geometry/KaGenerateRandomIndex.h"

#include "core/container/KaCalcCRC32.h"
#include "core/util/KaRandom15.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

constexpr int kMaxDraws = 41;
// Share of the possible subsets after which repeated subsets are taken.
constexpr double kSeenShare = 0.8;

} // namespace

KaGenerateRandomIndex::KaGenerateRandomIndex(std::uint32_t k, std::uint32_t n, KaRandom15& random)
    : m_k(k), m_n(n), m_random(random)
{
    if (k != 0 && n != 0 && k <= n) {
        // n over j with j = min(k, n − k), by the product formula.
        const std::uint32_t j = k <= n / 2 ? k : n - k;
        double x = 1;
        for (std::uint32_t i = 1; i <= j; ++i)
            x = x * (n - j + i) / i;
        m_subsetCount = std::ceil(x + 0.5);
    }
    Next();
}

KaGenerateRandomIndex::~KaGenerateRandomIndex() = default;

void KaGenerateRandomIndex::Next()
{
    m_indices.clear();
    if (m_k == 0 || m_n == 0)
        return;
    for (int draw = 1;; ++draw) {
        DrawSubset();
        const bool fresh = m_checksums.insert(Checksum()).second;
        const bool mostSeen = m_subsetCount != 0 && static_cast<double>(m_checksums.size()) > kSeenShare * m_subsetCount;
        if (fresh || draw >= kMaxDraws || mostSeen)
            break;
    }
    m_indices.assign(m_subset.begin(), m_subset.end());
}

void KaGenerateRandomIndex::DrawSubset()
{
    const std::uint32_t size = std::min(m_k, m_n);
    std::vector<std::uint32_t> pool(m_n);
    std::iota(pool.begin(), pool.end(), 0u);
    for (std::uint32_t i = 0; i < size; ++i)
        std::swap(pool[i], pool[i + m_random.Below(m_n - i)]);
    m_subset = std::set<std::uint32_t>(pool.begin(), pool.begin() + size);
}

std::uint32_t KaGenerateRandomIndex::Checksum() const
{
    KaCalcCRC32 crc;
    crc.StartSingleCrc();
    for (std::uint32_t index : m_subset)
        crc.AddCrc(index);
    crc.StopSingleCrc();
    return crc.GetCrc();
}
