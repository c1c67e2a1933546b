#!/usr/bin/env bash
# Sets up a fresh machine, builds the normal and the sanitizer
# configurations and runs the whole suite in both.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash tools/setup.sh
# QM_JOBS limits parallel jobs on a shared machine.
jobs="${QM_JOBS:-$(nproc)}"
# The real-X scenarios spend most of their time waiting on the X server and
# the clock: the suite runs one test more than there are jobs, which keeps
# the cores busy while they wait.
test_jobs=$((jobs + 1))

cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$jobs"
(cd build/normal && ctest --output-on-failure -j "$test_jobs" --timeout 600)
# The pictures for a person to look at, outside the suite.
cmake --build build/normal --target pictures

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_BENCH=OFF
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$test_jobs" --timeout 900)
echo "all tests passed in both configurations"
