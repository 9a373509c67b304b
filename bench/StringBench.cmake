kaso_bench(bench_string SOURCES StringBench.cpp LIBS Kaso)
