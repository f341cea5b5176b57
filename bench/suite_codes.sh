#!/usr/bin/env bash
# 11-motion suites for the code targets of fitwave-target (ASCE 7-16, EN 1998-1
# type 1 ground C, Japanese level 2) in modes 0 and 1: the motions that pass,
# the suite mean, the largest correlation, the time; and the same bytes on one
# job and on two for the first of them.
# usage: bench/suite_codes.sh [BUILD_DIR] [N]   (default build, 11 motions)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
n=${2:-11}
tools=$build/tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tools/fitwave-target" asce7 --sds 1.0 --sd1 0.6 --tl 8 -o asce7.txt > /dev/null
"$tools/fitwave-target" ec8 --ag 0.3 --ground C -o ec8.txt > /dev/null
"$tools/fitwave-target" japan --level 2 -o japan.txt > /dev/null
printf '%-6s %4s %8s %-8s %10s %10s %8s %6s\n' target mode passed mean 'mean min' correlation time status
for code in asce7 ec8 japan; do
  for mode in 0 1; do
    start=$(date +%s.%N)
    status=0
    "$tools/fitwave-suite" --target $code.txt -n "$n" --mode $mode -o $code$mode --no-plot > out.txt 2> err.txt || status=$?
    t=$(echo "$(date +%s.%N) - $start" | bc -l)
    passed=$(grep -c ',passed$' $code$mode/manifest.csv || true)
    mean=$(awk '/^  Suite mean/ {print $3}' $code$mode/suite.txt)
    low=$(awk '/^  Suite mean/ {getline; getline; print $3}' $code$mode/suite.txt)
    corr=$(sed -n 's/^largest correlation: \([0-9.]*\).*/\1/p' out.txt)
    printf '%-6s %4d %5d/%-2d %-8s %10s %10s %7.2fs %6d\n' $code $mode "$passed" "$n" "$mean" "$low" "$corr" "$t" $status
  done
done
"$tools/fitwave-suite" --target asce7.txt -n "$n" --mode 0 --jobs 1 -o asce7-jobs1 --no-plot > /dev/null 2>&1 || true
same=yes
for f in asce70/*; do cmp -s "$f" "asce7-jobs1/${f#asce70/}" || { same=no; echo "differs: ${f#asce70/}"; }; done
echo "asce7 mode 0: the same bytes on one job as on every core: $same"
