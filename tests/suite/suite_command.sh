#!/usr/bin/env bash
# fitwave-suite through the executable: a small ASCE 7 suite on one job and on
# two (the same bytes, every check passed), its files read back, a suite of
# records, the progress line, and the refusals that leave DIR untouched.
# usage: suite_command.sh FITWAVE_SUITE FITWAVE_TARGET FITWAVE_IMPORT
set -u
suite=$1
target=$2
import=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
say() { echo "$*"; fail=1; }

"$target" asce7 --sds 1.0 --sd1 0.6 --tl 8 -o asce7.txt > /dev/null || { echo "fitwave-target failed"; exit 1; }

# Three random-phase motions on one job and on two.
"$suite" --target asce7.txt -n 3 -o one --jobs 1 --no-plot > one.out 2> one.err || say "jobs 1: status $?: $(cat one.err)"
"$suite" --target asce7.txt -n 3 -o two --jobs 2 > two.out 2> two.err || say "jobs 2: status $?: $(cat two.err)"
[ -s one.err ] && say "standard error is not a terminal, yet it got: $(cat one.err)"
for f in one/*; do
  cmp -s "$f" "two/${f#one/}" || say "${f#one/} differs between --jobs 1 and --jobs 2"
done
[ "$(ls one | wc -l)" -eq 14 ] || say "one/ holds $(ls one | tr '\n' ' ')"
[ "$(ls two | wc -l)" -eq 16 ] || say "two/ holds $(ls two | tr '\n' ' ')"
head -c 8 two/suite.png | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || say "suite.png is not a PNG image"
grep -q '<svg' two/suite.svg || say "suite.svg is not an SVG image"
[ "$(grep -c ',pass,pass,pass,passed$' one/manifest.csv)" -eq 3 ] || say "not every motion passed: $(cat one/manifest.csv)"
grep -q '^Verdict: PASS (3 of 3 motions pass; suite mean passes)' one/suite.txt || say "suite.txt: $(grep Verdict one/suite.txt)"
grep -q '^1,motion_01.wave.txt,motion_01.AT2,motion_01.csv,motion_01.g.txt,seed 1,' one/manifest.csv ||
  say "manifest row 1: $(sed -n 2p one/manifest.csv)"
grep -q '^one/manifest.csv: 3 motions, 3 passed$' one.out || say "summary: $(cat one.out)"

# dt is the decimal the motion was made at, 0.01 s (not single precision's
# 0.009999999776482582), in every file, and the first sample is at 0 s.
[ "$(sed -n 2p one/motion_02.wave.txt | tr -d ' \r')" = 0.01 ] || say "wave file dt: $(sed -n 2p one/motion_02.wave.txt)"
grep -q '^NPTS=    6000, DT= 0.01 SEC$' one/motion_02.AT2 || say "AT2 header: $(sed -n 4p one/motion_02.AT2)"
grep -q '^2,.*,seed 2,0.01,6000,' one/manifest.csv || say "manifest dt: $(sed -n 3p one/manifest.csv)"
[ "$(sed -n 2p one/motion_02.csv | cut -d, -f1)" = 0.00 ] || say "CSV time origin: $(sed -n 2p one/motion_02.csv)"

# The files read back: the AT2 through fitwave-import, the CSV with a plain
# CSV reader, against the wave file and the g column.
"$import" one/motion_02.AT2 -o imported.txt > /dev/null 2> import.err || say "fitwave-import refused the AT2: $(cat import.err)"
/usr/bin/python3 - one imported.txt <<'PY' || fail=1
import csv, sys
d, imported = sys.argv[1], sys.argv[2]
def wave(path):
    v = open(path).read().split()
    return float(v[1]), [float(x) for x in v[2:2 + int(v[0])]]
dt, w = wave(d + "/motion_02.wave.txt")
dt_i, a = wave(imported)
rows = list(csv.reader(open(d + "/motion_02.csv", newline="")))
g = [float(x) for x in open(d + "/motion_02.g.txt").read().split()]
c = [float(r[1]) for r in rows[1:]]
t = [float(r[0]) for r in rows[1:]]
dt_manifest = float(next(r for r in csv.DictReader(open(d + "/manifest.csv")) if r["motion"] == "2")["dt_s"])
bad = []
if rows[0] != ["time_s", "acc_gal"]: bad.append("CSV header %r" % rows[0])
if not (len(w) == len(a) == len(c) == len(g)): bad.append("counts %d %d %d %d" % (len(w), len(a), len(c), len(g)))
# The AT2 gives dt exactly; fitwave-import writes it with 8 decimals.
if not (dt == dt_manifest and abs(dt_i - dt) <= 5e-9): bad.append("dt %r %r %r" % (dt, dt_i, dt_manifest))
for k, (wk, ak, ck, gk, tk) in enumerate(zip(w, a, c, g, t)):
    if abs(ck - wk) > 0.0005 + 1e-9: bad.append("CSV sample %d %r, wave file %r" % (k, ck, wk))
    if abs(ak - ck) > 1e-7 * abs(ck) + 1e-6: bad.append("AT2 sample %d %r, CSV %r" % (k, ak, ck))
    if abs(gk * 980.665 - ck) > 1e-9 * abs(ck): bad.append("g sample %d %r, CSV %r" % (k, gk, ck))
    if abs(tk - k * dt) > 1e-9: bad.append("time %d %r" % (k, tk))
    if len(bad) > 5: break
for b in bad: print("read back:", b)
sys.exit(1 if bad else 0)
PY

# The AT2 files as records: one motion per record, named in the manifest. The
# same record twice gives two motions alike, which is warned of, not failed.
"$suite" --target asce7.txt --records one/motion_01.AT2 one/motion_03.AT2 one/motion_01.AT2 -o rec --jobs 2 --no-plot \
  > rec.out 2> rec.err || say "records: status $?: $(cat rec.err)"
grep -q '^2,motion_02.wave.txt,.*,one/motion_03.AT2,' rec/manifest.csv || say "records manifest: $(cat rec/manifest.csv)"
grep -q '^phases: 3 records, each whole at its own dt; matched$' rec/suite.txt || say "records suite.txt: $(sed -n 3p rec/suite.txt)"
grep -q '^fitwave-suite: warning: motions 1 and 3 correlate by 1.000, above 0.3' rec.err ||
  say "no correlation warning: $(cat rec.err)"
grep -q 'Correlation  *HIGH   largest |r| 1.000, motions 1 and 3' rec/suite.txt || say "suite.txt: $(grep Correlation rec/suite.txt)"

# A record of more samples than fitwave's transform (two motions end to end,
# 12000 samples, 120 s) is matched whole; from its phases it is cut to 8192
# samples, and the cut is warned of and written in suite.txt.
{ echo 12000; echo 0.01; for f in one/motion_01.wave.txt one/motion_02.wave.txt; do tail -n +3 "$f"; done; } > long.wave.txt
"$suite" --target asce7.txt --records long.wave.txt -o long --max-iterations 1 --no-plot > /dev/null 2> long.err
grep -q '^1,.*,long.wave.txt,0.01,12000,' long/manifest.csv || say "a long record not kept whole: $(sed -n 2p long/manifest.csv)"
[ "$(head -n 1 long/motion_01.wave.txt | tr -d ' \r')" = 12000 ] || say "long wave file: $(head -n 2 long/motion_01.wave.txt)"
grep -q 'warning' long.err && say "a whole record warned of: $(cat long.err)"
"$suite" --target asce7.txt --records long.wave.txt --record-phases -o phases --max-iterations 1 --no-plot > /dev/null 2> phases.err
grep -q '^1,.*,long.wave.txt,0.01,8192,' phases/manifest.csv || say "record phases: $(sed -n 2p phases/manifest.csv)"
cut_words="its phases are those of the record's first 8192 of 12000 samples: the motion lasts 81.92 s of the record's 120 s"
grep -qF "fitwave-suite: warning: motion 1 (long.wave.txt): $cut_words" phases.err || say "no cut warning: $(cat phases.err)"
grep -qF "$cut_words" phases/suite.txt || say "suite.txt does not say the record was cut"

# Motions of a chosen length and D5-95, said in the manifest and suite.txt.
"$suite" --target asce7.txt -n 1 --length 30 --d5-95 12 --mean-factor 0.9 -o short --no-plot > /dev/null 2> short.err || say "--length: status $?: $(cat short.err)"
grep -q '^1,.*,seed 1,0.01,3000,' short/manifest.csv || say "a 30 s motion: $(sed -n 2p short/manifest.csv)"
grep -q '^phases: random phases, 30 s, D5-95 aimed at 12 s, seeds 1 to 1;' short/suite.txt || say "suite.txt: $(sed -n 3p short/suite.txt)"

# The progress line, when standard error is a terminal.
if script -qec "true" /dev/null > /dev/null 2>&1; then
  script -qec "'$suite' --target asce7.txt -n 1 -o tty --no-plot" /dev/null > tty.out 2>&1
  grep -qE '1 of 1 motions, [01] passed, [0-9.]+ s' tty.out || say "no progress line on a terminal: $(cat tty.out)"
fi

# A motion that does not pass within the matching's limit is listed as
# failed, with its files kept beside the others, and the status is 1.
"$suite" --target asce7.txt -n 2 --max-iterations 2 -o failing --no-plot > failing.out 2> failing.err
status=$?
[ $status -eq 1 ] || say "a failed motion: status $status"
grep -q '^1,.*,passed$' failing/manifest.csv && grep -q '^2,.*,"FAILED: not passed after 2 iterations' failing/manifest.csv ||
  say "failed motion in the manifest: $(cat failing/manifest.csv)"
[ -s failing/motion_01.AT2 ] && [ -s failing/motion_02.AT2 ] || say "the files of the motions were not all kept"
grep -q '^fitwave-suite: motion 2 (seed 2) FAILED: not passed' failing.err || say "failed motion not listed: $(cat failing.err)"
grep -q '^Failed motions' failing/suite.txt || say "suite.txt lists no failed motion"

# The damping ratio, in per cent as on every command line, is the one the
# motions are matched and checked at, and the texts say which.
"$suite" --target asce7.txt -n 1 -o damped --damping 7 --mean-factor 0.9 --no-plot > /dev/null 2> damped.err || say "--damping 7: status $?: $(cat damped.err)"
grep -q '^checks: exact 7 % pseudo-acceleration' damped/suite.txt || say "suite.txt: $(grep '^checks' damped/suite.txt)"
grep -q '^Spectra (pseudo-acceleration, gal, 7 % damping' damped/suite.txt || say "suite.txt spectra not at 7 %"
grep -q '^checks: exact 5 % pseudo-acceleration' one/suite.txt || say "suite.txt: $(grep '^checks' one/suite.txt)"
cmp -s damped/motion_01.wave.txt one/motion_01.wave.txt && say "--damping 7 made the motion matched at 5 %"

# --force writes into a directory that holds other files, and keeps them.
mkdir forced && echo keep > forced/notes.txt
"$suite" --target asce7.txt -n 1 -o forced --force --no-plot --mean-factor 0.9 > /dev/null 2>&1 || say "--force: status $?"
[ "$(cat forced/notes.txt)" = keep ] && [ -s forced/motion_01.AT2 ] || say "--force lost a file or wrote none"

# Refusals: status, message, and DIR left as it was.
printf 'decreasing\n1.0 100\n0.5 200\n' > decreasing.txt
head -n 12 one/motion_01.AT2 > cut.AT2
head -c -4 one/motion_01.AT2 > cut_value.AT2  # cut inside its last value, without a line end
echo "a file" > plainfile
{ echo 100; echo 0.01; for i in $(seq 100); do echo "$((i % 7 - 3)).5"; done; } > short_wave.txt
refuse() {  # expected status, message piece, DIR, arguments...
  local want=$1 piece=$2 dir=$3; shift 3
  local before; before=$(ls -la "$dir" 2> /dev/null)
  "$suite" "$@" > refused.out 2> refused.err
  local got=$?
  [ "$got" -eq "$want" ] || say "$*: status $got, expected $want"
  grep -qF -- "$piece" refused.err || say "$*: message lacks '$piece': $(cat refused.err)"
  [ "$(ls -la "$dir" 2> /dev/null)" = "$before" ] || say "$*: $dir changed"
}
refuse 2 "at least 1 motion" bad --target asce7.txt -n 0 -o bad
refuse 2 "-o DIR" bad --target asce7.txt -n 3
refuse 2 "give the number of motions" bad --target asce7.txt -o bad
refuse 2 "--mode is 0 (60 s) or 1 (120 s)" bad --target asce7.txt -n 2 --mode 2 -o bad
refuse 2 "--max-iterations must not be negative" bad --target asce7.txt -n 2 --max-iterations -1 -o bad
refuse 2 "--jobs must be at least 1" bad --target asce7.txt -n 2 --jobs 0 -o bad
refuse 2 "--damping 0.05 % is below 0.5 %: the damping ratio is in per cent" bad --target asce7.txt -n 2 --damping 0.05 -o bad
refuse 2 "--damping 50 % is above 30 %" bad --target asce7.txt -n 2 --damping=50 -o bad
refuse 2 "--seed is for random phases" bad --target asce7.txt --records one/motion_01.AT2 --seed 3 -o bad
refuse 2 "--length is for random phases" bad --target asce7.txt --records one/motion_01.AT2 --length 30 -o bad
refuse 2 "--strong-duration or --d5-95, not both" bad --target asce7.txt -n 1 --strong-duration 5 --d5-95 10 -o bad
refuse 2 "a D5-95 of 50 s cannot be aimed at in a 30 s motion" bad --target asce7.txt -n 1 --length 30 --d5-95 50 -o bad
refuse 2 "--record-phases takes the phases of records" bad --target asce7.txt -n 2 --record-phases -o bad
refuse 2 "-n 3 with 1 records" bad --target asce7.txt -n 3 --records one/motion_01.AT2 -o bad
refuse 1 "one already holds files" one --target asce7.txt -n 2 -o one
refuse 1 "plainfile exists and is not a directory" plainfile --target asce7.txt -n 2 -o plainfile
refuse 1 "nothere.txt" bad --target nothere.txt -n 2 -o bad
refuse 1 "increasing period" bad --target decreasing.txt -n 2 -o bad
refuse 1 "outside the target's periods" bad --target asce7.txt -n 2 --t1 80 -o bad
# A table in g is warned of as fitwave-report warns, before anything is refused.
awk 'NR == 1 { print; next } { printf "%s %.6f\n", $1, $2 / 980.665 }' asce7.txt > in_g.txt
refuse 1 "fitwave-suite: warning: in_g.txt: the largest Sa is 1 gal, below 5 gal: the table looks like it is in g" \
  bad --target in_g.txt -n 2 --t1 80 -o bad
refuse 1 "missing.AT2" bad --target asce7.txt --records one/motion_01.AT2 missing.AT2 -o bad
refuse 1 "cut.AT2, line 12" bad --target asce7.txt --records cut.AT2 -o bad
refuse 1 "is cut short" bad --target asce7.txt --records cut_value.AT2 -o bad
refuse 1 "short_wave.txt lasts 0.99 s, but the target reaches 10 s" bad --target asce7.txt --records one/motion_01.AT2 short_wave.txt -o bad
mkdir inputs && cp asce7.txt inputs/manifest.csv
refuse 1 "which is the input inputs/manifest.csv" inputs --target inputs/manifest.csv -n 1 -o inputs --force

exit $fail
