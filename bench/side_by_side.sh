#!/usr/bin/env bash
# The run scene next to its floor and its Godot peer, interleaved, in one command:
#
#   bench/side_by_side.sh [ROUNDS]     (default 5)
#
# Builds the benches into build-bench/ (Release), then runs, ROUNDS times in turn and each
# pinned to two cores (taskset -c $CPUS, default 0,1):
#   run_scene_bench       the run scene: 10 simulated minutes (frames a second, us a frame),
#                         a steady frame and a paused frame (us)
#   physics_floor_bench   Box2D alone stepping the run scene's bodies (us a step), and
#                         without the trigger pieces, which the engine keeps out of Box2D
#                         (the solid floor)
#   the Godot 3 peer      the same kind of runner as a Godot project, headless with Debian's
#                         godot3-server, 36,000 fixed frames (frames a second); $PEER names
#                         its folder (default ../shared/peers/godot-runner beside the clone), skipped when
#                         it or godot3-server is missing
#   run_copies_bench      the run scene copied 1 to 32 times in bands of its own (us a frame)
# and prints a table of medians and ranges over the rounds, with the ratios: the run scene's
# frames a second over the peer's, and the run frame's cost over the floor's.
# Logs: build-bench/side-by-side/. JOBS=N caps the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
rounds=${1:-5}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/side_by_side.sh [ROUNDS]" >&2; exit 2; }
cpus=${CPUS:-0,1}
peer=${PEER:-$PWD/../shared/peers/godot-runner}
out=build-bench/side-by-side

rm -rf "$out"
mkdir -p "$out"
# The benches link the tests' support library, so the tree is configured with the tests.
{ cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWR_BUILD_TESTS=ON -DWR_BUILD_BENCH=ON &&
  cmake --build build-bench -j "$jobs" --target run_scene_bench physics_floor_bench run_copies_bench; } \
  >"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; echo "the benches did not build: $out/build.log" >&2; exit 1; }

godot=""
if [ -f "$peer/workload/project.godot" ] && command -v godot3-server >/dev/null 2>&1; then
  godot=godot3-server
  export LANG=en_US.UTF-8  # Godot 3.2 warns about the C locale otherwise
  # Once unpinned and not counted: makes its user:// folder and fills the page cache.
  "$godot" --path "$peer/workload" --fixed-fps 60 --frames=600 >/dev/null 2>&1 || true
else
  echo "no Godot peer ($peer/workload or godot3-server missing): the peer is left out" >&2
fi

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) before the rounds; pinned to $cpus" | tee "$out/machine.txt"
for i in $(seq 1 "$rounds"); do
  echo "round $i of $rounds (load $(cut -d' ' -f1 /proc/loadavg))"
  taskset -c "$cpus" build-bench/bench/run_scene_bench --benchmark_filter='BM_RunScene' >"$out/run-$i.log" 2>&1
  taskset -c "$cpus" build-bench/bench/physics_floor_bench --rounds=100 >"$out/floor-$i.log" 2>&1
  if [ -n "$godot" ]; then
    taskset -c "$cpus" "$godot" --path "$peer/workload" --fixed-fps 60 >"$out/peer-$i.log" 2>&1
    grep -q '^RESULT' "$out/peer-$i.log" || { echo "no RESULT line in $out/peer-$i.log" >&2; exit 1; }
  fi
  taskset -c "$cpus" build-bench/bench/run_copies_bench --layouts=bands >"$out/copies-$i.log" 2>&1
done
echo "load after the rounds: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/machine.txt"

# values NAME: one value a round, one a line, from the logs.
values() {
  case "$1" in
    run_fps) sed -n 's/^whole run: \([0-9.]*\) frames per second.*/\1/p' "$out"/run-*.log ;;
    run_us) sed -n 's/^whole run: .*(\([0-9.]*\) us a frame)/\1/p' "$out"/run-*.log ;;
    frame_us) awk '$1 ~ /^BM_RunSceneFrame.*_median$/ {print $2}' "$out"/run-*.log ;;
    paused_us) awk '$1 ~ /^BM_RunScenePausedFrame.*_median$/ {print $2}' "$out"/run-*.log ;;
    floor_us) sed -n 's/^floor: \([0-9.]*\) us a step.*/\1/p' "$out"/floor-*.log ;;
    peer_fps) [ -z "$godot" ] || grep -h '^RESULT' "$out"/peer-*.log | tr ' ' '\n' | sed -n 's/^fps=//p' ;;
    copies_*) awk -v n="${1#copies_}" '$1 == n && NF == 9 {print $5}' "$out"/copies-*.log ;;
    fps_ratio) paste <(values run_fps) <(values peer_fps) | awk 'NF == 2 {print $1 / $2}' ;;
    solid_floor_us) sed -n 's/^solid floor: \([0-9.]*\) us a step.*/\1/p' "$out"/floor-*.log ;;
    floor_ratio) paste <(values run_us) <(values floor_us) | awk '{print $1 / $2}' ;;
    solid_floor_ratio) paste <(values run_us) <(values solid_floor_us) | awk '{print $1 / $2}' ;;
  esac
}
# summary NAME LABEL: the median and the range of the rounds.
summary() {
  values "$1" | sort -g | awk -v label="$2" '{v[NR] = $1}
    END { if (NR == 0) { printf "%-46s %12s\n", label, "-"; exit }
          m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%-46s %12.2f %12.2f %12.2f %4d\n", label, m, v[1], v[NR], NR }'
}
{
  echo
  printf "%-46s %12s %12s %12s %4s\n" "" median lowest highest n
  summary run_fps "run scene, 10 min: frames/s"
  summary run_us "run scene, 10 min: us a frame"
  summary frame_us "run scene, steady frame: us"
  summary paused_us "run scene, paused frame: us"
  summary floor_us "floor, Box2D alone: us a step"
  summary peer_fps "Godot peer: frames/s"
  summary fps_ratio "run scene fps / peer fps"
  summary floor_ratio "run frame / floor"
  summary solid_floor_us "solid floor, Box2D without triggers: us a step"
  summary solid_floor_ratio "run frame / solid floor"
  for n in 1 2 4 8 16 32; do summary "copies_$n" "run scene x$n in bands: us a frame"; done
} | tee "$out/summary.txt"
