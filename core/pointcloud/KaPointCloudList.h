#pragma once
// Owning list of point clouds; destroying it deletes the clouds and tells its observers.

#include "core/objects/TKaListHeader.h"
#include "core/pointcloud/KaPointCloud.h"

using KaPointCloudList = TKaListHeader<KaPointCloud>;
