/*
 * Gathers the clouds a reader delivers and keeps their point total in step.
 */
#include "core/pointcloud/KaPointCloudReadResult.h"

#include "core/pointcloud/KaPointCloud.h"

void KaPointCloudReadResult::Add(KaPointCloud* cloud)
{
    if (!cloud)
        return;
    clouds.push_back(cloud);
    points += static_cast<std::uint32_t>(cloud->Size());
}
