#!/usr/bin/env bash
# Installs every Debian package the build, tests and benchmarks need, and does
# nothing when all of them are present. Run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  git
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libbullet-dev
  nlohmann-json3-dev
  libsqlite3-dev
  clang-format-14
  clang-16
  libclang-rt-16-dev
  # The desktop build: SDL2 window, input and audio; OpenGL 3.3 core through Mesa; the
  # DejaVu Sans font and stb (truetype, image_write) for text and screenshots; Xvfb so the
  # screenshot test renders without a display.
  libsdl2-dev
  libgl-dev
  libgl1-mesa-dri
  libstb-dev
  fonts-dejavu-core
  xvfb
  xauth
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
