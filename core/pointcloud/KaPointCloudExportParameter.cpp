/*
 * Forces the stored LAS and E57 settings into their permitted ranges, replacing a value outside
 * them by the nearest limit rather than reporting it.
 */
#include "core/pointcloud/KaPointCloudExportParameter.h"

#include <algorithm>

namespace {

constexpr std::int32_t kMaxMinorVersion = 4;
constexpr std::int32_t kMaxPrecision = 6;

} // namespace

void KaPointCloudExportParameter::ValidateLasVersion()
{
    lasMajorVersion = 1;
    // A minor version of 7 becomes 4, and -1 becomes 0.
    lasMinorVersion = std::clamp(lasMinorVersion, 0, kMaxMinorVersion);
}

void KaPointCloudExportParameter::ValidateLasPrecision()
{
    lasPrecision = std::clamp(lasPrecision, 0, kMaxPrecision);
}

void KaPointCloudExportParameter::ValidateE57Precision()
{
    e57Precision = std::clamp(e57Precision, 0, kMaxPrecision);
}

void KaPointCloudExportParameter::Validate()
{
    ValidateLasVersion();
    ValidateLasPrecision();
    ValidateE57Precision();
}
