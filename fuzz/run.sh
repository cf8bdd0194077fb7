#!/usr/bin/env bash
# Runs one libFuzzer target in one of three ways; the test entries (fuzz/CMakeLists.txt) and
# scripts/fuzz.sh both come here.
#
#   fuzz/run.sh BINARY TARGET OUT regressions      every input kept in fuzz/regressions/TARGET/
#   fuzz/run.sh BINARY TARGET OUT runs N SEED      N inputs from the seeds alone, with a fixed
#                                                  seed: the same inputs on every machine
#   fuzz/run.sh BINARY TARGET OUT seconds S SEED   S seconds, building on earlier long runs'
#                                                  finds in OUT/corpus/TARGET/ (SEED 0: random)
#
# OUT is the folder for logs, the working corpus and findings: a failing input is written to
# OUT/findings/TARGET/ and the run fails with the end of libFuzzer's report.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: fuzz/run.sh BINARY TARGET OUT regressions | runs N SEED | seconds S SEED" >&2; exit 2; }
binary=$1 target=$2 out=$3 mode=$4
fuzz="$(cd "$(dirname "$0")" && pwd)"

# A leak found while fuzzing is not what these runs look for.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

mkdir -p "$out/findings/$target"
log="$out/$mode-$target.log"
dict=()
[ -f "$fuzz/$target.dict" ] && dict=(-dict="$fuzz/$target.dict")

case "$mode" in
  regressions)
    kept=("$fuzz/regressions/$target"/*)
    [ -e "${kept[0]}" ] || { echo "fuzz_$target: no regression inputs"; exit 0; }
    echo "fuzz_$target: replaying ${#kept[@]} regression inputs"
    "$binary" -runs=0 "${kept[@]}" >"$log" 2>&1 ||
      { tail -n 60 "$log"; echo "fuzz_$target: a regression input fails again" >&2; exit 1; }
    exit 0
    ;;
  runs|seconds)
    [ $# -eq 6 ] || { echo "fuzz/run.sh: $mode needs a count and a SEED" >&2; exit 2; }
    seed=$6
    if [ "$mode" = runs ]; then limit=(-runs="$5"); else limit=(-max_total_time="$5"); fi
    # A fixed number of runs, or any fixed seed, starts from the seeds alone, so that it repeats.
    work="$out/corpus/$target"
    if [ "$mode" = runs ] || [ "$seed" != 0 ]; then
      work="$out/corpus-seed-$seed/$target"
      rm -rf "$work"
    fi
    ;;
  *) echo "fuzz/run.sh: unknown mode $mode" >&2; exit 2 ;;
esac

# New inputs go to the working corpus, never into the seeds in fuzz/corpus/.
mkdir -p "$work"
echo "fuzz_$target: ${limit[0]#-} -seed=$seed"
"$binary" -seed="$seed" "${limit[@]}" -print_final_stats=1 "${dict[@]}" \
  -artifact_prefix="$out/findings/$target/" "$work" "$fuzz/corpus/$target" >"$log" 2>&1 ||
  { tail -n 60 "$log"; echo "fuzz_$target found a failing input: see $out/findings/$target/" >&2; exit 1; }
grep -E '^stat::number_of_executed_units|^stat::new_units_added|^#[0-9]+ *DONE' "$log" || true
