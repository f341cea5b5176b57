#!/usr/bin/env bash
# Wall time of an 11-motion mode 0 ASCE 7 suite (the bundled target) made by
# fitwave-suite on one job and on two, measured side by side (the runs
# alternate, so that a busy machine slows both alike), and the speed-up.
# Goals: under 5 s on two jobs, at least 1.8 times faster than on one. The
# motions cost about the same; the eleventh, alone in its round on 2 jobs,
# takes both threads.
# usage: bench/suite_bench.sh [BUILD_DIR] [ROUNDS]   (default build, 3 rounds)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-3}
suite=$build/tools/fitwave-suite
[ -x "$suite" ] || { echo "no $suite: build the target fitwave-suite first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/target_spectrum.txt" "$work/"
cd "$work"

now() { date +%s.%N; }
declare -A times
for round in $(seq "$rounds"); do
  for jobs in 1 2; do
    rm -rf "j$jobs"
    start=$(now)
    "$suite" -n 11 --mode 0 --jobs "$jobs" -o "j$jobs" --no-plot > "j$jobs.out" 2> "j$jobs.err" || true
    times[$jobs]="${times[$jobs]:-} $(echo "$(now) - $start" | bc -l)"
  done
done
for f in j1/*; do cmp -s "$f" "j2/${f#j1/}" || echo "warning: ${f#j1/} differs between 1 and 2 jobs"; done
# The fastest round of each, and the medians: on a shared machine the others
# are slowed by whatever else runs, never sped up.
fastest() { tr ' ' '\n' | grep . | sort -g | head -n 1; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
t1=$(echo "${times[1]}" | fastest)
t2=$(echo "${times[2]}" | fastest)
m1=$(echo "${times[1]}" | median)
m2=$(echo "${times[2]}" | median)
passed=$(grep -c ',passed$' j2/manifest.csv || true)
printf '11-motion mode 0 ASCE 7 suite of examples/target_spectrum.txt (fitwave-suite --no-plot), %s cores, fastest of %d rounds\n' "$(nproc)" "$rounds"
printf '  motions passed      %d of 11; %s\n' "$passed" "$(sed -n 2p j2.out)"
printf '  jobs 1            %7.2f s   (%s )\n' "$t1" "$(printf ' %.2f' ${times[1]})"
printf '  jobs 2            %7.2f s   (%s )   goal < 5 s\n' "$t2" "$(printf ' %.2f' ${times[2]})"
printf '  speed-up 1 -> 2   %7.2fx                  goal >= 1.8x\n' "$(echo "$t1 / $t2" | bc -l)"
printf '  medians           %7.2f s and %.2f s, ratio %.2fx\n' "$m1" "$m2" "$(echo "$m1 / $m2" | bc -l)"
start=$(now)
"$suite" -n 11 --mode 0 --jobs 2 -o plotted > /dev/null 2>&1 || true
printf '  jobs 2 with suite.png and suite.svg: %.2f s\n' "$(echo "$(now) - $start" | bc -l)"
