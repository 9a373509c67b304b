#include "app/instrument/KaVemoMathOfflineListnode.h"

KaVemoMathOfflineListnode::KaVemoMathOfflineListnode(std::uint32_t key) : m_key(key) {}

KaVemoMathOfflineListnode::KaVemoMathOfflineListnode(const KaVemoMathOfflineListnode& other)
    : KaListnode(other), m_measurements(other.m_measurements), m_key(other.m_key)
{
}

KaVemoMathOfflineListnode& KaVemoMathOfflineListnode::operator=(const KaVemoMathOfflineListnode& other)
{
    if (this != &other) {
        KaListnode::operator=(other);
        m_measurements = other.m_measurements;
        m_key = other.m_key;
    }
    return *this;
}

KaVemoMathOfflineListnode::~KaVemoMathOfflineListnode() = default;
