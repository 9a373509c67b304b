kaso_bench(bench_pointcloud SOURCES PointCloudBench.cpp LIBS Kaso)
# The LAZ file is made from the shared test file simple.laz (see tests/core/pointcloud).
set(bench_pointcloud_data "${CMAKE_SOURCE_DIR}/../shared/data/pointclouds")
if(NOT EXISTS ${bench_pointcloud_data} AND EXISTS "${CMAKE_SOURCE_DIR}/../../shared/data/pointclouds")
  set(bench_pointcloud_data "${CMAKE_SOURCE_DIR}/../../shared/data/pointclouds")
endif()
target_compile_definitions(bench_pointcloud PRIVATE KASO_POINTCLOUD_DATA="${bench_pointcloud_data}"
                           KASO_NODE_MODULES="${KAVEMO_NODE_MODULES}")
