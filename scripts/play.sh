#!/usr/bin/env bash
# Installs what is missing of the play profile (scripts/install-deps.sh), builds the game and
# starts it. Extra arguments go to the game. JOBS=N caps the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_BUILD_TESTS=OFF -DWR_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target whisker-run
exec build/whisker-run "$@"
