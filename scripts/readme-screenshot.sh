#!/usr/bin/env bash
# Remakes the README's picture, docs/screenshot.png, with the game's own --screenshot option:
# a fixed seed and the scenario docs/readme-screenshot.txt, played on a fresh save in a
# temporary folder (the player's own save is not touched), drawn without a screen.
# Builds the game first when build/whisker-run is missing (JOBS=N caps the jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
if [[ ! -x build/whisker-run ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_BUILD_TESTS=OFF -DWR_BUILD_BENCH=OFF
  cmake --build build -j "$jobs" --target whisker-run
fi
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
SDL_VIDEODRIVER=dummy build/whisker-run --seed 7 --save-dir "$save" --script docs/readme-screenshot.txt \
  --screenshot docs/screenshot.png
echo "docs/screenshot.png remade"
