#!/usr/bin/env bash
# Builds the browser version into build-web/: the page to serve in build-web/site/ (with a
# gzip and a brotli copy of each file), and the same page with the test hooks in
# build-web/test-site/ (for tests/web). Installs what is missing of the web profile first.
# Serve it with scripts/serve-web.sh. JOBS=N caps the jobs of every step: the compiles of
# the game and of Box2D, and emscripten's own builds of its system libraries (EMCC_CORES),
# which it makes on first use with every core otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/install-deps.sh web
# Debian's emscripten finds its own JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
export EMCC_CORES="$jobs" CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
emcmake cmake -S . -B build-web -DWR_BOX2D_SOURCE="$PWD/build/deps/box2d-2.4.1" -DWR_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-web -j "$jobs"
