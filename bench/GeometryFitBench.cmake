# Not a Google Benchmark: it prints the worst difference per fit from the truth over random cases.
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
add_executable(bench_geometry_fits GeometryFitBench.cpp)
target_link_libraries(bench_geometry_fits PRIVATE Kaso Eigen3::Eigen)
