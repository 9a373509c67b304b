kaso_bench(bench_registry SOURCES RegistryBench.cpp LIBS KaVemoProject platform)
target_include_directories(bench_registry PRIVATE ${CMAKE_SOURCE_DIR})
