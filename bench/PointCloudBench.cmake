kaso_bench(bench_pointcloud SOURCES PointCloudBench.cpp LIBS Kaso)
# The LAZ file is made from the test file simple.laz; laz-perf on its own decodes it through LazPerfAlone.js.
target_compile_definitions(bench_pointcloud PRIVATE
  KASO_POINTCLOUD_DATA="${CMAKE_SOURCE_DIR}/tests/data/pointclouds"
  KASO_LAZ_PEER="${CMAKE_CURRENT_SOURCE_DIR}/LazPerfAlone.js"
  KASO_NODE_MODULES="${KAVEMO_NODE_MODULES}")

# What the LAZ import makes of damaged files: a table, printed by a plain program run by hand.
add_executable(pointcloud_damage PointCloudDamage.cpp)
target_include_directories(pointcloud_damage PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(pointcloud_damage PRIVATE Kaso platform)
target_compile_definitions(pointcloud_damage PRIVATE KASO_POINTCLOUD_DATA="${CMAKE_SOURCE_DIR}/tests/data/pointclouds")
