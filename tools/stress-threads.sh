#!/usr/bin/env bash
# Runs the tests labelled "threads" in many copies at once on a few processors, under ThreadSanitizer as
# tools/test.sh runs them (in its tree build/tsan, built here first), to find the tests that pass only on an idle
# machine. Each suite runs as a process of its own, within a memory budget (tools/stress_threads.py runs them).
# Prints each failed run and the runs and failures per suite; exits with 1 when a run failed.
#
# Usage: bash tools/stress-threads.sh [copies] [processors] [suite]
#   copies      how many copies run at once (default 50)
#   processors  the processors they share, as taskset lists them (default 0,1)
#   suite       only the suites whose name ("program:Suite.") holds this text
#   KAVEMO_STRESS_MEMORY_MB  the memory budget (default a quarter of the machine's)
#   KAVEMO_WERROR=ON  warnings are errors in the build, as in tools/test.sh
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tsan="$top/build/tsan"
cmake -S "$top" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" \
  -DKAVEMO_TSAN=ON -DKAVEMO_BENCH=OFF -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
cmake --build "$tsan" --parallel "$(nproc)" --target threaded_tests >/dev/null
exec python3 "$top/tools/stress_threads.py" "$@"
