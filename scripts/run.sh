#!/usr/bin/env bash
# Installs what is missing, builds and starts ZIP Quillon (needs a desktop
# session; on a machine without one: xvfb-run -a scripts/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target zipquillon
exec "$build/ui/zipquillon"
