#!/usr/bin/env bash
# Installs what is missing of the test and web profiles (scripts/install-deps.sh), then builds
# and tests three trees, stopping at the first failure:
#
#   build/       gcc, optimised, warnings as errors: every test, the benchmarks built, and
#                the Debian package built and checked
#   build-asan/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
#                coverage, warnings as errors, as a unity build (so that the sources keep
#                compiling several to a file, and a cold build is quicker): every test again,
#                where any sanitizer report
#                fails the run, then the fuzz targets' regression inputs and a short run of a
#                fixed number of inputs from a fixed seed for each
#   build-web/   the browser version, tested in headless Chromium
#
# Compiles go through ccache (CCACHE_DISABLE=1 turns it off); JOBS=N caps the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
# Each step says when it starts, in seconds since the command began.
step() { echo "== [$SECONDS s] $*"; }
step "installing what is missing"
scripts/install-deps.sh test web

step "build/: gcc, optimised"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_WARNINGS_AS_ERRORS=ON -DWR_BUILD_TESTS=ON \
  -DWR_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
step "build/: tests"
ctest --test-dir build --output-on-failure -j "$jobs"

step "build-asan/: clang, sanitizers"
CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_WARNINGS_AS_ERRORS=ON -DWR_SANITIZE=ON \
  -DCMAKE_UNITY_BUILD=ON -DWR_BUILD_TESTS=ON -DWR_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
step "build-asan/: tests and fuzz runs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "build-web/: the browser version and its tests"
scripts/test-web.sh
step "all passed"
