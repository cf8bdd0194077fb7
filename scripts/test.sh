#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs all tests; then
# builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and
# runs them there too, where any sanitizer report fails the run; then replays the fuzz
# regression inputs and fuzzes each reader for a few seconds with a fixed seed (build-fuzz/,
# with clang); then builds the browser version (build-web/) and tests it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_WARNINGS_AS_ERRORS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_WARNINGS_AS_ERRORS=ON -DWR_SANITIZE=ON \
  -DWR_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
(
  # Leaks inside the system's window and driver libraries are not ours: see the suppressions.
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_init_order=1"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
)

scripts/fuzz.sh 5 --seed 1

scripts/test-web.sh
