#!/usr/bin/env bash
# Runs `snowsling play --screenshot` under a virtual X display with Mesa's software OpenGL, in a
# portrait and a landscape window, and checks each picture. The pictures stay in OUT_DIR.
# Exits 77 (CTest's skip) when xvfb-run is missing.
# Usage: play_screenshot.sh GAME CHECK OUT_DIR
set -euo pipefail
game=$1
check=$2
out=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (scripts/install-deps.sh installs it): skipped"
  exit 77
fi
mkdir -p "$out"
rm -rf "$out/data"
# The sky is the camera's default background colour (0.19, 0.3, 0.47).
# 180 frames (3 s): the first level load lifts the screen transition over 1.75 s.
sky=48,76,120
for size in 270x480 480x270; do
  width=${size%x*}
  height=${size#*x}
  rm -f "$out/play-$size.png"
  xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" play --screenshot "$out/play-$size.png" --frames 180 --width "$width" --height "$height" \
    --data-dir "$out/data"
  "$check" "$out/play-$size.png" "$width" "$height" "$sky"
done
