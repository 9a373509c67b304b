#!/usr/bin/env bash
# Installs the LAZ decoder laz-perf from the npm registry into build/node_modules, unless it is there.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The point-cloud import runs it on Node.js; the core library looks for it in build/node_modules.
lazperf_version=0.0.7
lazperf="$top/build/node_modules/laz-perf/package.json"
if ! grep -q "\"version\": *\"$lazperf_version\"" "$lazperf" 2>/dev/null; then
  echo "setup: installing laz-perf $lazperf_version"
  mkdir -p "$top/build"
  npm install --prefix "$top/build" --no-save --no-package-lock --no-audit --no-fund --ignore-scripts \
    "laz-perf@$lazperf_version" >/dev/null
fi
