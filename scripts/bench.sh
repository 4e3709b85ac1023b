#!/usr/bin/env bash
# Builds and runs the benchmarks; each comparison prints a line ending in "ratio R".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] && QT_QPA_PLATFORM=offscreen "$b"
done
