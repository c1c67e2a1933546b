#!/usr/bin/env bash
# Sets up a fresh machine, builds Quellmark and starts the game in its
# data tree.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash tools/setup.sh
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$(nproc)" --target quellmark tree
cd build/normal/tree
exec ../quellmark "$@"
