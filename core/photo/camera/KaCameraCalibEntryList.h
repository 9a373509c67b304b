#pragma once
// Camera-calibration catalogue: its entries and six settings.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/camera/KaCameraCalibEntry.h"

#include <array>
#include <cstdint>

class KASO_API KaCameraCalibEntryList : public TKaListHeader<KaCameraCalibEntry> {
public:
    KaCameraCalibEntryList();
    // Copies of the entries and the settings.
    KaCameraCalibEntryList(const KaCameraCalibEntryList& other);
    KaCameraCalibEntryList& operator=(const KaCameraCalibEntryList& other);
    ~KaCameraCalibEntryList() override;

    // The first five settings become 1, 1, 1, 0, 0; the sixth stays.
    void SetDefaultValues();

    // 1, 1, 0, 1, 0, 0 in a new list.
    std::array<std::int32_t, 6> settings{1, 1, 0, 1, 0, 0};
};
