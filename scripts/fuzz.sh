#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/, replays every kept regression input,
# then fuzzes each target for SECONDS (default 600) from its seed corpus.
#
#   scripts/fuzz.sh              # ten minutes per target, random seed
#   scripts/fuzz.sh 5 --seed 1   # the short, repeatable run scripts/test.sh makes
#   scripts/fuzz.sh 300 save     # only the named targets (save, scene, script, replay)
#
# New inputs found go to build-fuzz/corpus/<target>/ (the seeds in fuzz/corpus/ are left as
# they are), so that long runs build on each other; a run with a fixed seed starts from the
# seeds alone, so that it repeats. A failing input is written to build-fuzz/findings/<target>/ and the script
# fails. Keep such an input, once fixed, in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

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

jobs=$(nproc)
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_BUILD_FUZZ=ON \
  -DWR_BUILD_TESTS=OFF -DWR_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target wr_fuzz -j "$jobs"

# Leaks are reported by the sanitizer but a fuzz input that leaks is not what we look for here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

for t in "${targets[@]}"; do
  binary="build-fuzz/fuzz/fuzz_$t"
  regressions="fuzz/regressions/$t"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== fuzz_$t: replaying $(ls -A "$regressions" | wc -l) regression inputs"
    "$binary" -runs=0 "$regressions"/* >"build-fuzz/replay-$t.log" 2>&1 ||
      { cat "build-fuzz/replay-$t.log"; echo "fuzz_$t: a regression input fails again" >&2; exit 1; }
  fi
  echo "== fuzz_$t: ${seconds}s"
  work="build-fuzz/corpus/$t"
  if [ "$seed" != 0 ]; then
    work="build-fuzz/corpus-seed-$seed/$t"
    rm -rf "$work"
  fi
  mkdir -p "$work" "build-fuzz/findings/$t"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  "$binary" -seed="$seed" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="build-fuzz/findings/$t/" "$work" "fuzz/corpus/$t" \
    >"build-fuzz/fuzz-$t.log" 2>&1 ||
    { tail -n 60 "build-fuzz/fuzz-$t.log"; echo "fuzz_$t found a failing input: see build-fuzz/findings/$t/" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "build-fuzz/fuzz-$t.log" | tail -n 2 || true
done
