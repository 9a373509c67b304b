kaso_bench(bench_dxf SOURCES DxfBench.cpp LIBS cadhost Kaso)
