# Not a Google Benchmark program: run under /usr/bin/time -v for the peak memory of reading one file.
add_executable(bench_file_peak FilePeak.cpp)
target_link_libraries(bench_file_peak PRIVATE cadhost KaVemoLogic Kaso)
