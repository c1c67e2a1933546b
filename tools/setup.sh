#!/usr/bin/env bash
# Installs what Quellmark needs to build, test and run (Debian/Ubuntu).
# Not installed: valgrind, which only the instruction counts of the
# benchmarks need (bench_falls --instructions, tests/bench/
# store_instructions.sh): apt-get install valgrind.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev libasound2-dev
  libxml2-dev libxslt1-dev libjpeg-dev libpng-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core libvorbis-dev libogg-dev
  libgtest-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  xvfb xdotool x11-apps x11-utils openbox procps python3 imagemagick gdb
)
missing=()
for p in "${packages[@]}"; do
  grep -q "install ok installed" <<<"$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
sudo=""
if [ "$(id -u)" != "0" ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
