#!/usr/bin/env bash
# Builds and runs the benchmarks; each comparison prints a line ending in "ratio R".
# The large directories of names are made once in one temporary directory,
# shared by the benchmarks and removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
ZQ_BENCH_DATA=$(mktemp -d "${TMPDIR:-/tmp}/zqbench-data.XXXXXX")
export ZQ_BENCH_DATA
trap 'rm -rf "$ZQ_BENCH_DATA"' EXIT
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] && QT_QPA_PLATFORM=offscreen "$b"
done
# The tree view of 1,000,000 paths, and the window's memory with them, each in a process of its own.
[ -x "$build/bench/bench_ui_tree" ] && QT_QPA_PLATFORM=offscreen "$build/bench/bench_ui_tree" view
[ -x "$build/bench/bench_ui_tree" ] && QT_QPA_PLATFORM=offscreen "$build/bench/bench_ui_tree" memory
