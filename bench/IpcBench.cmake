kaso_bench(bench_ipc SOURCES IpcBench.cpp LIBS KaVemoTools)
