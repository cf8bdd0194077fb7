#!/usr/bin/env bash
# Remakes the README's picture, docs/screenshot.png, with the game's own --screenshot option:
# a fixed seed and the scenario docs/readme-screenshot.txt, played on a fresh save in a
# temporary folder (the player's own save is not touched), drawn without a screen.
# Builds the game first when build/whisker-run is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/whisker-run ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$(nproc)" --target whisker-run
fi
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
SDL_VIDEODRIVER=dummy build/whisker-run --seed 7 --save-dir "$save" --script docs/readme-screenshot.txt \
  --screenshot docs/screenshot.png
echo "docs/screenshot.png remade"
