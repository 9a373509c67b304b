#include "app/instrument/KaVemoMathOfflineList.h"

namespace {

std::uint64_t PowerOfTen(std::int32_t n)
{
    // 10^10 already exceeds every 32-bit number: one block then holds them all.
    std::uint64_t size = 1;
    for (std::int32_t i = 0; i < n && i < 10; ++i)
        size *= 10;
    return size;
}

} // namespace

KaVemoMathOfflineList::KaVemoMathOfflineList(const TKaListHeader<KaTheodolitMeasurement>& source, std::int32_t n)
    : m_exponent(n), m_blockSize(PowerOfTen(n))
{
    for (const KaTheodolitMeasurement* measurement = source.First(); measurement;
         measurement = static_cast<const KaTheodolitMeasurement*>(measurement->NextConst())) {
        // A record without a point number holds 0 there.
        const auto number = static_cast<std::uint32_t>(measurement->Record().pointNumber);
        KaVemoMathOfflineListnode* group = FindGroup(number);
        if (!group)
            group = Add(new KaVemoMathOfflineListnode(KeyOf(number)));
        group->GetMeasurements().Add(*measurement);
    }
}

KaVemoMathOfflineListnode* KaVemoMathOfflineList::FindGroup(std::uint32_t pointNumber) const
{
    const std::uint32_t key = KeyOf(pointNumber);
    for (KaVemoMathOfflineListnode* group = First(); group;
         group = static_cast<KaVemoMathOfflineListnode*>(group->Next())) {
        if (group->GetKey() == key)
            return group;
    }
    return nullptr;
}

std::uint32_t KaVemoMathOfflineList::KeyOf(std::uint32_t pointNumber) const
{
    return static_cast<std::uint32_t>(pointNumber / m_blockSize * m_blockSize);
}
