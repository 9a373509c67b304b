kaso_bench(bench_instrument_latency
  SOURCES InstrumentLatencyBench.cpp ${CMAKE_SOURCE_DIR}/tests/support/PtyPair.cpp
  LIBS KaVemoInstrument)
add_dependencies(bench_instrument_latency DrvVemoTrimble)
target_compile_definitions(bench_instrument_latency PRIVATE DRV_TRIMBLE="$<TARGET_FILE:DrvVemoTrimble>")
