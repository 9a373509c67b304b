kaso_bench(bench_coo_file SOURCES CooFileBench.cpp LIBS Kaso)
