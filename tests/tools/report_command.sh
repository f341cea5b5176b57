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
  # What is checked: the run, its result wave file, phases and passes, the target.
  expect "$r" "fitwave report: w.txt against target_spectrum.txt"
  expect "$r" "Run        one pass"
  expect "$r" "random phases, 60 s motion (idphs 0), itmax 0; result wave file w.txt"
  expect "$r" "Target     target_spectrum.txt: target: rise to 900 gal plateau 0.12-0.55 s, then 1/T"
  expect "$r" "Periods checked: 0.0200 to 10.0000 s"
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

# Exit status: 0 whatever the checks find, 1 with --strict when one fails
# (this one-pass run fails the band).
grep -qE '^  Band .* FAIL ' "$work/mode0/report.txt" || { echo "the one-pass run passes the band"; fail=1; }
(cd "$work/mode0" && "$report" --no-plot --strict > /dev/null 2>&1)
status=$?
[ $status -eq 1 ] || { echo "--strict with a failed check: exit status $status, expected 1"; fail=1; }

# Any motion against any target, beside its start, in a directory where
# fitwave has not run: a motion at 0.02 s cannot represent the target's
# periods below 0.04 s, which are left out of the checks and said to be.
mkdir "$work/any"
awk 'BEGIN { print 1500; print 0.02; for (k = 0; k < 1500; ++k) { t = k * 0.02;
       printf "%.4f\n", 300 * exp(-((t - 10) / 6) ^ 2) * (sin(6.1 * t) + 0.6 * sin(17.3 * t) + 0.4 * sin(2.3 * t)) } }' \
  > "$work/any/matched.txt"
cp "$cases/mode0-itmax0/input/target_spectrum.txt" "$work/any/code.txt"
cp "$cases/mode2-record4000/input/record.txt" "$work/any/seed.txt"
if (cd "$work/any" && "$report" --wave matched.txt --target code.txt --start seed.txt > stdout.txt 2> stderr.txt); then
  r="$work/any/report.txt"
  expect "$r" "fitwave report: matched.txt against code.txt"
  expect "$r" "Motion     matched.txt: 1500 samples at 0.02000 s (30.000 s), a wave file"
  expect "$r" "Start      seed.txt: 4000 samples at 0.01000 s (40.000 s), the motion before matching"
  expect "$r" "Periods checked: 0.0400 to 10.0000 s. The 31 periods from 0.0200 s below 2 dt = 0.0400 s are"
  grep -qE '^  Band \(nuclear practice\) +(PASS|FAIL)   0.0400 to 10.0000 s, 240 points$' "$r" ||
    { echo "the band is not checked from 2 dt"; fail=1; }
  expect "$r" "      T(s)    target     exact   ratio     start"
  expect "$r" "    0.0200   350.000"
  grep -qE '^    0.0376 .*below 2 dt, not checked$' "$r" || { echo "0.0376 s not marked below 2 dt"; fail=1; }
  grep -qE '^    0.0418 .*below 2 dt' "$r" && { echo "0.0418 s, above 2 dt, marked as not checked"; fail=1; }
  grep -qE '^  PGA  .*    start  ' "$r" || { echo "no start beside the PGA"; fail=1; }
  head -c 8 "$work/any/report.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
    { echo "report.png of a matched motion is not a PNG image"; fail=1; }
else
  echo "fitwave-report failed on a wave file:"; cat "$work/any/stderr.txt"; fail=1
fi

# A motion that does not end at rest is shown corrected, and says so; one that
# ends at rest as written (a 20 s displacement pulse of 58 cm, then 10 s at
# rest) is shown as written: its own PGD, no correction.
expect "$work/any/report.txt" "PGV and PGD: the motion corrected by fitwave's baseline correction and integrated"
mkdir "$work/rest" && cp "$work/any/code.txt" "$work/rest/"
awk 'BEGIN { pi = 3.141592653589793; print 3000; print 0.01; for (k = 0; k < 3000; ++k) { t = k * 0.01;
       printf "%.6f\n", t <= 20 ? 58 * 2 * pi * pi / 400 * cos(2 * pi * t / 20) : 0 } }' > "$work/rest/pulse.txt"
if (cd "$work/rest" && "$report" --wave pulse.txt --target code.txt --no-plot > /dev/null 2> stderr.txt); then
  grep -qE '^  PGD +5(7\.99[5-9]|8\.00[0-5]) cm +at +10\.000 s' "$work/rest/report.txt" ||
    { echo "a motion at rest: $(grep PGD "$work/rest/report.txt")"; fail=1; }
  expect "$work/rest/report.txt" "PGV and PGD: the motion as written, at rest at its end, integrated as fitwave"
  grep -q "after baseline correction" "$work/rest/report.txt" && { echo "a motion at rest was corrected"; fail=1; }
else
  echo "fitwave-report failed on a motion at rest:"; cat "$work/rest/stderr.txt"; fail=1
fi

# A target in g is warned of, on standard error and in the report.
awk 'NR == 1 { print; next } { printf "%s %.5f\n", $1, $2 / 980.665 }' "$work/any/code.txt" > "$work/any/code_g.txt"
(cd "$work/any" && "$report" --wave matched.txt --target code_g.txt --no-plot > /dev/null 2> stderr.txt)
expect "$work/any/stderr.txt" "fitwave-report: warning: code_g.txt: the largest Sa is 0.9177 gal, below 5 gal: the table looks like it is in g"
expect "$work/any/report.txt" "Warning    code_g.txt: the largest Sa is 0.9177 gal"

# Unit slips refused with status 2, nothing written.
rm -f "$work/any/report.txt"
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  (cd "$work/any" && "$report" --wave matched.txt --target code.txt --no-plot $args > /dev/null 2> err.txt)
  status=$?
  [ $status -eq 2 ] || { echo "'$args': exit status $status, expected 2"; fail=1; }
  expect "$work/any/err.txt" "$message"
  [ -e "$work/any/report.txt" ] && { echo "'$args': report.txt written"; fail=1; rm -f "$work/any/report.txt"; }
done <<'CASES'
--band 90,130|--band 90 is above 3 times the target: it is a fraction of the target, not per cent (0.9 for 90 %)
--floor 90|--floor 90 is above 3 times the target
--mean-min 100|--mean-min 100 is above 3 times the target
--damping 0.05|--damping 0.05 % is below 0.5 %: the damping ratio is in per cent (5 for 5 %)
--damping 2,45|--damping 45 % is above 30 %
--damping 2 --damping 0.05|--damping 0.05 % is below 0.5 %
--band 0.9|option --band takes two numbers as A,B
--band-range 2,1|--band-range needs 0 < A < B
--per-decade=50|--per-decade must be from 100 to 10000
--floor|option --floor needs a value
CASES

# A directory where fitwave has not run.
mkdir "$work/empty"
(cd "$work/empty" && "$report" > /dev/null 2> err.txt)
status=$?
[ $status -eq 1 ] || { echo "empty directory: exit status $status"; fail=1; }
expect "$work/empty/err.txt" "cannot open target_spectrum.txt"

[ $fail -eq 0 ] && echo "fitwave-report: all cases as expected"
exit $fail
