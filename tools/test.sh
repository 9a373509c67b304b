#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then runs the tests that start threads again under ThreadSanitizer.
# KAVEMO_WERROR=ON turns warnings into errors.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/tools/setup.sh"

build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKAVEMO_SANITIZE=ON -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
(cd "$build" && ctest --output-on-failure --timeout 600 --parallel "$(nproc)")

# The tests labelled "threads" run again under ThreadSanitizer, in a second tree that builds only their programs.
tsan="$top/build/tsan"
tsan_targets=(test_core_util test_platform test_app_instrument test_vemotools test_core_photo)
cmake -S "$top" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKAVEMO_TSAN=ON -DKAVEMO_BENCH=OFF -DKAVEMO_WERROR="${KAVEMO_WERROR:-OFF}" >/dev/null
cmake --build "$tsan" --parallel "$(nproc)" --target "${tsan_targets[@]}"

export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
# ThreadSanitizer cannot map its shadow memory under some address-space randomisations; run without it
# where the system allows that.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
(cd "$tsan" && "${norandom[@]}" ctest -L threads --no-tests=error --output-on-failure --timeout 600 \
  --parallel "$(nproc)")
