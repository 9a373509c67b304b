#!/usr/bin/env bash
# Installs what is missing, builds every deliverable in Release and starts the main program.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/tools/setup.sh"

build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEMO_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ -x "$build/bin/KaVemo" ]; then
  exec "$build/bin/KaVemo" "$@"
fi
echo "Built in $build/bin:"
(cd "$build/bin" && ls -1)
