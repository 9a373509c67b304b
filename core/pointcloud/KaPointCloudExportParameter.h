#pragma once
// Settings that writers of point-cloud files in other products keep: LAS version and precision, E57
// precision (decimals) and three switches. The library stores and validates them only.

#include "core/KasoExport.h"

#include <cstdint>

struct KASO_API KaPointCloudExportParameter {
    // The major version becomes 1, the minor version 0 ... 4.
    void ValidateLasVersion();
    // 0 ... 6 decimals.
    void ValidateLasPrecision();
    void ValidateE57Precision();
    // All three.
    void Validate();

    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::int32_t lasMajorVersion = 1;
    std::int32_t lasMinorVersion = 4;
    std::int32_t lasPrecision = 3;
    std::int32_t e57Precision = 4;
    bool flag1 = true;
    bool flag2 = true;
    bool flag3 = true;
};
