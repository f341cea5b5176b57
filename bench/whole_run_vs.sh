#!/usr/bin/env bash
# Whole runs of the bundled example by this tree's fitwave and by the fitwave
# of another revision, side by side (the runs alternate, so that a busy machine
# slows both alike): median wall time of each, their ratio, and whether every
# output file is the same byte for byte.
# usage: bench/whole_run_vs.sh REV [BUILD_DIR [RUNS]]   (default build, 9 runs)
#   e.g. bench/whole_run_vs.sh HEAD~20
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rev=${1:?usage: bench/whole_run_vs.sh REV [BUILD_DIR [RUNS]]}
build=$(cd "$root" && mkdir -p "${2:-build}" && cd "${2:-build}" && pwd)
runs=${3:-9}
scratch=$(mktemp -d)
source "$root/bench/vs_common.sh"
trap 'remove_scratch "$scratch"' EXIT

cmake --build "$build" -j"${JOBS:-2}" --target fitwave > /dev/null
build_revision "$rev" "$scratch" fitwave

one_run() {  # dir program
  local t0 t1
  t0=$EPOCHREALTIME
  (cd "$1" && printf '\n' | "$2" > console.txt)
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
compare() {  # idphs itmax
  local here=$scratch/mode$1-here there=$scratch/mode$1-there
  for dir in "$here" "$there"; do
    mkdir -p "$dir"
    cp "$root/examples/target_spectrum.txt" "$dir/"
    printf '%s\n' "benchmark: the bundled design spectrum, phase mode $1" "$1" "0.05" "$2" \
      "bench_wave.txt" > "$dir/data_wave.txt"
  done
  : > "$scratch/t-here"; : > "$scratch/t-there"
  for ((r = 0; r < runs; ++r)); do
    one_run "$here" "$build/fitwave" >> "$scratch/t-here"
    one_run "$there" "$scratch/build/fitwave" >> "$scratch/t-there"
  done
  local same="outputs identical" f
  for f in "$there"/*; do cmp -s "$f" "$here/$(basename "$f")" || same="OUTPUTS DIFFER ($(basename "$f"))"; done
  awk -v m="$1" -v it="$2" -v a="$(median < "$scratch/t-here")" -v b="$(median < "$scratch/t-there")" \
      -v same="$same" -v rev="$rev" 'BEGIN {
    printf "  mode %d, itmax %d: this tree %.3f s, %s %.3f s (medians), ratio %.2f, %s\n", m, it, a, rev, b, b / a, same }'
}
echo "whole runs of the bundled example, $runs each, this tree against $rev"
compare 0 10
compare 1 4
