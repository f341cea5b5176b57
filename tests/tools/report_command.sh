#!/usr/bin/env bash
# fitwave-report on small fitwave runs: the content of report.txt and the
# pictures, for random phases (envelope column) and recorded phases.
# usage: report_command.sh FITWAVE_REPORT FITWAVE GOLDEN_CASES
set -u
report=$1
fitwave=$2
cases=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

run_fitwave() {  # case name, directory
  mkdir -p "$2" && cp "$cases/$1"/input/* "$2"/
  (cd "$2" && printf '\n' | "$fitwave" > console.txt 2>&1) || { echo "fitwave failed on $1"; fail=1; }
}

expect() {  # file, fixed text
  grep -qF -- "$2" "$1" || { echo "$1 lacks: $2"; fail=1; }
}

# Random phases, no fitting pass: the peak of the console (91.29 gal) as the
# 24.04 s row shows it, which is the sample at 24.03 s.
run_fitwave mode0-itmax0 "$work/mode0"
if (cd "$work/mode0" && "$report" --damping 2 > stdout.txt 2> stderr.txt); then
  r="$work/mode0/report.txt"
  expect "$r" "random phases shaped by the envelope"
  expect "$r" "6000 samples at 0.01000 s (60.000 s)"
  expect "$r" "PGA                        91.290 gal   at   24.030 s"
  for line in "Band (nuclear practice)" "Floor (Eurocode 8 style)" "Mean (ASCE 7 style)"; do
    grep -qE -- "^  ${line//[()]/.} +(PASS|FAIL)   0.0200 to 10.0000 s, 271 points$" "$r" ||
      { echo "no verdict line for $line"; fail=1; }
  done
  expect "$r" "      T(s)    target   fitwave     exact   ratio   exact 2 %"
  rows=$(grep -cE '^  +[0-9]+\.[0-9]{4} +[0-9]+\.[0-9]{3} ' "$r")
  targets=$(($(wc -l < "$work/mode0/target_spectrum.txt") - 1))
  [ "$rows" -eq "$targets" ] || { echo "$rows spectrum rows for $targets target rows"; fail=1; }
  head -c 8 "$work/mode0/report.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
    { echo "report.png is not a PNG image"; fail=1; }
  grep -q '<svg' "$work/mode0/report.svg" || { echo "report.svg is not an SVG image"; fail=1; }
else
  echo "fitwave-report failed on the random-phase run:"; cat "$work/mode0/stderr.txt"; fail=1
fi

# Recorded phases: two columns, no envelope.
run_fitwave mode2-record4000 "$work/mode2"
if (cd "$work" && "$report" -C mode2 --no-plot --t1 1.0 > stdout.txt 2> stderr.txt); then
  r="$work/mode2/report.txt"
  expect "$r" "4000 samples at"
  expect "$r" "phases of a recorded earthquake"
  grep -qE '^  Floor \(Eurocode 8 style\) +(PASS|FAIL)   0.2000 to 2.0000 s' "$r" || { echo "floor range is not 0.2 T1 to 2 T1"; fail=1; }
  grep -qE '^  Mean \(ASCE 7 style\) +(PASS|FAIL)   0.2000 to 1.5000 s' "$r" || { echo "mean range is not 0.2 T1 to 1.5 T1"; fail=1; }
  [ -e "$work/mode2/report.png" ] && { echo "--no-plot drew a picture"; fail=1; }
else
  echo "fitwave-report failed on the recorded-phase run:"; cat "$work/stderr.txt"; fail=1
fi

# A directory where fitwave has not run.
mkdir "$work/empty"
(cd "$work/empty" && "$report" > /dev/null 2> err.txt)
status=$?
[ $status -eq 1 ] || { echo "empty directory: exit status $status"; fail=1; }
expect "$work/empty/err.txt" "cannot open target_spectrum.txt"

[ $fail -eq 0 ] && echo "fitwave-report: all cases as expected"
exit $fail
