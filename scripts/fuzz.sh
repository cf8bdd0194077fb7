#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer tree (build-asan/, clang), replays every kept
# regression input, then fuzzes each target for SECONDS (default 600) from its seed corpus.
#
#   scripts/fuzz.sh              # ten minutes per target, random seed
#   scripts/fuzz.sh 60 --seed 1  # a minute each, repeatable
#   scripts/fuzz.sh 300 save     # only the named targets (save, scene, script, replay)
#
# (The test command's short runs are test entries: ctest --test-dir build-asan -L fuzz.)
# New inputs found go to build-asan/fuzz/out/corpus/<target>/ (the seeds in fuzz/corpus/ are
# left as they are), so that long runs build on each other; a run with a fixed seed starts
# from the seeds alone, so that it repeats. A failing input is written to
# build-asan/fuzz/out/findings/<target>/ and the script fails. Keep such an input, once fixed,
# in fuzz/regressions/<target>/. JOBS=N caps the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

seconds=600
seed=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    [0-9]*) seconds="$1"; shift ;;
    save|scene|script|replay) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [SECONDS] [--seed N] [save|scene|script|replay]..." >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(save scene script replay)

scripts/install-deps.sh test
CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_SANITIZE=ON >/dev/null
cmake --build build-asan --target wr_fuzz -j "$jobs"

out=build-asan/fuzz/out
for t in "${targets[@]}"; do
  fuzz/run.sh "build-asan/fuzz/fuzz_$t" "$t" "$out" regressions
  fuzz/run.sh "build-asan/fuzz/fuzz_$t" "$t" "$out" seconds "$seconds" "$seed"
done
