#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and runs its main job: the game in
# a window when a display is present, else the headless simulation. Extra arguments go
# to the game (for example: --frames 600 --data-dir /tmp/snowsling).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSNOWSLING_BUILD_TESTS=OFF -DSNOWSLING_BUILD_BENCH=OFF
cmake --build "$build_dir" --parallel "$(nproc)" --target snowsling

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build_dir/app/snowsling" play "$@"
else
  exec "$build_dir/app/snowsling" sim "$@"
fi
