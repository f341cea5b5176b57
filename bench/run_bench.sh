#!/usr/bin/env bash
# Builds and runs fitwave's benchmarks, then prints the speed-ups:
#   1. response_bench: the vector response kernel against the serial
#      recurrence at the sizes of phase modes 0 and 1 (steps per second and
#      their ratio), and the share of every stage in one fitting pass;
#   2. whole runs of the bundled example (mode 0, itmax 10, and mode 1,
#      itmax 4) by fitwave and by fitwave_serial_response (the same program
#      with the serial recurrence linked in), best of several runs each, with
#      every output file and the console text compared byte for byte.
# usage: bench/run_bench.sh [BUILD_DIR [response_bench options]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$root" && mkdir -p "${1:-build}" && cd "${1:-build}" && pwd)
shift $(( $# > 0 ? 1 : 0 ))

# Colour only on a terminal: a log file or a pipe gets plain text, whatever
# the environment asks of the build tools.
if [ -t 1 ]; then
  color=true
else
  color=false
  unset CLICOLOR_FORCE FORCE_COLOR
  export NO_COLOR=1 CLICOLOR=0 GCC_COLORS=
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target fitwave response_bench fitwave_serial_response

echo
"$build/bench/response_bench" --benchmark_color=$color "$@"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Best wall time of `reps` runs of one program in its own copy of the example.
best_time() {  # dir program reps
  local dir=$1 program=$2 reps=$3 best="" t0 t1 t
  for ((r = 0; r < reps; ++r)); do
    t0=$EPOCHREALTIME
    (cd "$dir" && printf '\n' | "$program" > console.txt)
    t1=$EPOCHREALTIME
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

whole_run() {  # idphs itmax
  local idphs=$1 itmax=$2 fast=$scratch/mode$1-vector serial=$scratch/mode$1-serial
  for dir in "$fast" "$serial"; do
    mkdir -p "$dir"
    cp "$root/examples/target_spectrum.txt" "$dir/"
    printf '%s\n' "benchmark: the bundled design spectrum, phase mode $idphs" "$idphs" "0.05" \
      "$itmax" "bench_wave.txt" > "$dir/data_wave.txt"
  done
  local t_fast t_serial same="outputs identical"
  t_fast=$(best_time "$fast" "$build/fitwave" 5)
  t_serial=$(best_time "$serial" "$build/bench/fitwave_serial_response" 2)
  for f in "$serial"/*; do
    cmp -s "$f" "$fast/$(basename "$f")" || same="OUTPUTS DIFFER ($(basename "$f"))"
  done
  awk -v m="$idphs" -v it="$itmax" -v f="$t_fast" -v s="$t_serial" -v same="$same" 'BEGIN {
    printf "  mode %d, itmax %d: vector kernel %.3f s, serial kernel %.3f s, ratio %.1fx, %s\n",
           m, it, f, s, s / f, same }'
}

echo
echo "whole runs of the bundled example (best wall time)"
whole_run 0 10
whole_run 1 4
