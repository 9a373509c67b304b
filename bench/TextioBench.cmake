kaso_bench(bench_textio SOURCES TextioBench.cpp LIBS Kaso)
