#!/usr/bin/env bash
# Installs what is missing, builds what tools/run.sh ships (Release, in its tree build/release) with the tests and
# runs every test on it, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test again,
# then runs the tests that start threads once more under ThreadSanitizer.
# KAVEMO_WERROR=ON turns warnings into errors. The time of each phase is printed at the end.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Wall-clock and processor time of each phase; the processor time of the programs run shows what a phase
# costs on a machine that other work shares.
phase_names=()
phase_wall=()
phase_cpu=()
ticks=$(getconf CLK_TCK)
# Processor time of the finished child processes, in clock ticks.
child_ticks() {
  local stat
  stat=$(</proc/$$/stat)
  read -r -a stat <<<"${stat##*) }"
  echo $((stat[13] + stat[14]))
}
phase_start=$EPOCHREALTIME
phase_start_ticks=$(child_ticks)
# Ends the running phase under the name $1 and starts the next one.
phase() {
  local now=$EPOCHREALTIME now_ticks
  now_ticks=$(child_ticks)
  phase_names+=("$1")
  phase_wall+=("$(awk -v a="$phase_start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')")
  phase_cpu+=("$(awk -v t="$((now_ticks - phase_start_ticks))" -v hz="$ticks" 'BEGIN { printf "%.1f", t / hz }')")
  phase_start=$now
  phase_start_ticks=$now_ticks
}
report_phases() {
  local wall=0 cpu=0 i
  echo "test.sh: time per phase (wall clock, processor time)"
  for i in "${!phase_names[@]}"; do
    printf '  %-18s %8.1f s %8.1f s\n' "${phase_names[$i]}" "${phase_wall[$i]}" "${phase_cpu[$i]}"
    wall=$(awk -v a="$wall" -v b="${phase_wall[$i]}" 'BEGIN { print a + b }')
    cpu=$(awk -v a="$cpu" -v b="${phase_cpu[$i]}" 'BEGIN { print a + b }')
  done
  printf '  %-18s %8.1f s %8.1f s\n' "total" "$wall" "$cpu"
}
trap report_phases EXIT

# laz-perf comes from the npm registry while the release tree builds: its download waits mostly on the network.
KAVEMO_SETUP_LAZPERF=0 bash "$top/tools/setup.sh"
mkdir -p "$top/build"
bash "$top/tools/lazperf.sh" >"$top/build/lazperf.log" 2>&1 &
lazperf_pid=$!
phase "setup"

# The release build, in the tree and with the options of tools/run.sh, the tests added: what ships is what is
# tested, and tools/run.sh afterwards finds its deliverables built. The benchmarks are built here (not run).
release="$top/build/release"
cmake -S "$top" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEMO_TESTS=ON -DKAVEMO_BENCH=ON \
  -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
phase "release configure"
cmake --build "$release" --parallel "$(nproc)"
phase "release build"
if ! wait "$lazperf_pid"; then
  cat "$top/build/lazperf.log" >&2
  exit 1
fi
cat "$top/build/lazperf.log"
phase "laz-perf wait"
(cd "$release" && ctest --output-on-failure --timeout 600 --parallel "$(nproc)")
phase "release tests"

# Line tables (-g1) are all that the sanitizers' reports need, and much cheaper to build than full debug info.
# -Og builds the code under test a sixth to a third faster than -O1 and keeps the optimiser's object sizes, which
# UndefinedBehaviorSanitizer's object-size check needs (at -O0 it checks nothing).
build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" \
  -DKAVEMO_SANITIZE=ON -DKAVEMO_BENCH=OFF -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
phase "asan configure"
cmake --build "$build" --parallel "$(nproc)"
phase "asan build"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
(cd "$build" && ctest --output-on-failure --timeout 600 --parallel "$(nproc)")
phase "asan tests"

# The tests labelled "threads" run again under ThreadSanitizer, in a second tree that builds only their programs
# (the target threaded_tests) and what they load.
tsan="$top/build/tsan"
cmake -S "$top" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" \
  -DKAVEMO_TSAN=ON -DKAVEMO_BENCH=OFF -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
phase "tsan configure"
cmake --build "$tsan" --parallel "$(nproc)" --target threaded_tests
phase "tsan build"

export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/support/tsan-qt.supp}"
# ThreadSanitizer cannot map its shadow memory under some address-space randomisations; run without it
# where the system allows that.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
(cd "$tsan" && "${norandom[@]}" ctest -L threads --no-tests=error --output-on-failure --timeout 600 \
  --parallel "$(nproc)")
phase "tsan tests"
