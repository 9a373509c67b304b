#!/usr/bin/env bash
# Builds the fuzzing harnesses of tests/fuzz with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds (default 60), as many at once as
# there are cores (KAVEMO_FUZZ_JOBS allows fewer), starting from the committed seeds and from what earlier
# runs kept in build/fuzz/corpus. Lists for each harness its runs, its inputs a second and what it found; the
# inputs that made one fail are in build/fuzz/findings/<harness>/. Exits with 1 when anything was found.
# Usage: bash tools/fuzz.sh [seconds] [harness ...]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
bash "$top/tools/setup.sh" clang libclang-rt-14-dev

jobs="${KAVEMO_FUZZ_JOBS:-$(nproc)}"
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKAVEMO_FUZZ=ON -DKAVEMO_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_harnesses

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  mapfile -t harnesses < "$build/fuzz-harnesses.txt"
fi

# The harnesses' workspaces (the files an input is written to, the registry with its synced writes) lie in
# memory where the system offers it, so that no input waits for the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/kavemo-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

rm -rf "$build/findings" "$build/logs"
mkdir -p "$build/findings" "$build/logs"
echo "fuzz: ${#harnesses[@]} harnesses, ${seconds} s each, ${jobs} at once"
for harness in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  mkdir -p "$build/corpus/$harness" "$build/findings/$harness"
  (
    status=0
    "$build/bin/fuzz_$harness" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$harness/" "$build/corpus/$harness" "$top/tests/fuzz/corpus/$harness" \
      >"$build/logs/$harness.log" 2>&1 || status=$?
    echo "$status" >"$build/logs/$harness.status"
  ) &
done
wait || true

found=0
for harness in "${harnesses[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$harness.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/logs/$harness.log" | tail -1)
  findings=$(find "$build/findings/$harness" -type f -printf '%f ' 2>/dev/null)
  status=$(cat "$build/logs/$harness.status" 2>/dev/null || echo '?')
  if [ -n "$findings" ]; then
    found=1
    printf '%-28s %10s runs %7s/s  FOUND: %s(log: %s)\n' "$harness" "${runs:-?}" "${rate:-?}" "$findings" \
      "$build/logs/$harness.log"
  elif [ "$status" != 0 ]; then
    found=1
    printf '%-28s %10s runs %7s/s  FAILED with status %s (log: %s)\n' "$harness" "${runs:-?}" "${rate:-?}" \
      "$status" "$build/logs/$harness.log"
  else
    printf '%-28s %10s runs %7s/s  nothing found\n' "$harness" "${runs:-?}" "${rate:-?}"
  fi
done
exit "$found"
