#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs all tests;
# then replays the fuzz regression inputs and fuzzes each reader for a few seconds with a
# fixed seed (in build-fuzz/, with clang).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_WARNINGS_AS_ERRORS=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/fuzz.sh 5 --seed 1
