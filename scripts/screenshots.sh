#!/usr/bin/env bash
# Pictures of every window at scale 1, 1.5 and 2, light and dark, for a
# developer to look at (nothing compares them). Needs no display.
#   scripts/screenshots.sh [OUT_DIR]      (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${1:-$build/screenshots}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target zq_screenshots
for scale in 1 1.5 2; do
  for theme in light dark; do
    # A screen of 1920 x 1080 pixels, for the window maximised.
    QT_QPA_PLATFORM=offscreen:configfile=tests/ui/screen_1920x1080.json QT_SCALE_FACTOR=$scale \
      "$build/tests/ui/zq_screenshots" "$out" "$theme" "-$scale"
  done
done
echo "pictures in $out"
