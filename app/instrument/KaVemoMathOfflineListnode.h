#pragma once
// One group of the offline list: copies of the measurements whose point numbers share a block.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "core/objects/KaListnode.h"
#include "core/objects/TKaListHeader.h"

#include <cstdint>

class KaVemoMathOfflineListnode : public KaListnode {
public:
    explicit KaVemoMathOfflineListnode(std::uint32_t key = 0);
    // Copies the list and the key.
    KaVemoMathOfflineListnode(const KaVemoMathOfflineListnode& other);
    KaVemoMathOfflineListnode& operator=(const KaVemoMathOfflineListnode& other);
    ~KaVemoMathOfflineListnode() override;

    // The smallest point number of the block.
    std::uint32_t GetKey() const { return m_key; }
    TKaListHeader<KaTheodolitMeasurement>& GetMeasurements() { return m_measurements; }
    const TKaListHeader<KaTheodolitMeasurement>& GetMeasurements() const { return m_measurements; }

private:
    TKaListHeader<KaTheodolitMeasurement> m_measurements;
    std::uint32_t m_key;
};
