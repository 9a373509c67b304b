find_package(ZLIB REQUIRED)
kaso_bench(bench_container SOURCES ContainerBench.cpp LIBS Kaso ZLIB::ZLIB)
