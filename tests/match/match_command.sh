#!/usr/bin/env bash
# fitwave-match as a command: a raw record matched and checked by
# fitwave-report, a motion that runs out of iterations, and bad inputs refused
# with a clear message and no file changed.
# usage: match_command.sh FITWAVE_MATCH FITWAVE_TARGET FITWAVE_IMPORT FITWAVE_REPORT ELCENTRO
set -u
match=$1
target=$2
import=$3
report=$4
elcentro=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

"$import" --dt 0.02 --unit g --count 1559 "$elcentro" -o elcentro.txt > /dev/null || { echo "import failed"; exit 1; }
"$target" asce7 --sds 1.0 --sd1 0.6 --tl 8 > /dev/null || { echo "fitwave-target failed"; exit 1; }

# The raw record, resampled to 0.01 s and matched: a line per iteration, the
# closing line, exit status 0, and fitwave-report agrees.
if "$match" elcentro.txt -o matched.txt > out.txt 2> err.txt; then
  grep -qE '^start x[0-9.]+ +ratios 0\.[0-9]{3} \([0-9.]+ s\) to [0-9.]+ \([0-9.]+ s\), [0-9]+ adjacent below, mean [0-9.]+$' out.txt ||
    { echo "no start line:"; cat out.txt; fail=1; }
  grep -qE '^iteration  1  ratios .*; [0-9]+ wavelets, step (1|0\.5|0\.25|0\.125)$' out.txt ||
    { echo "no iteration line:"; cat out.txt; fail=1; }
  grep -qE '^matched\.txt: passed after [0-9]+ iterations?, scale [0-9.]+, resampled 2x to dt 0\.01 s; PGA 312\.7 -> [0-9.]+ gal, PGV 36\.1 -> [0-9.]+ cm/s, PGD [0-9.]+ -> [0-9.]+ cm, Arias 1\.801 -> [0-9.]+ m/s$' out.txt ||
    { echo "no closing line:"; cat out.txt; fail=1; }
  # The ASCE 7 target asks for more at long periods than the record holds:
  # PGV and PGD more than double, which is warned of, and nothing else.
  grep -qE "^fitwave-match: warning: matching multiplied PGV [0-9.]+ and PGD [0-9.]+ times: the start's spectral shape is far from the target's" err.txt ||
    { echo "no warning of PGV and PGD grown:"; cat err.txt; fail=1; }
  [ "$(wc -l < err.txt)" -eq 1 ] || { echo "unexpected diagnostics:"; cat err.txt; fail=1; }
  [ "$(sed -n 1p matched.txt | tr -d '\r')" = "        3117" ] || { echo "count line: $(sed -n 1p matched.txt)"; fail=1; }
  [ "$(sed -n 2p matched.txt | tr -d '\r')" = "        0.01" ] || { echo "dt line: $(sed -n 2p matched.txt)"; fail=1; }
  if "$report" --wave matched.txt --target target_spectrum.txt --no-plot > rep.txt 2>&1; then
    grep -q 'band pass, floor pass, mean pass' rep.txt || { echo "fitwave-report:"; cat rep.txt; fail=1; }
  else
    echo "fitwave-report failed:"; cat rep.txt; fail=1
  fi
else
  echo "matching the raw record failed:"; cat out.txt err.txt; fail=1
fi

# Out of iterations: OUT is written, the reason told, exit status 3.
"$match" elcentro.txt -o short.txt --iterations 1 --quiet > out.txt 2> err.txt
status=$?
[ $status -eq 3 ] || { echo "--iterations 1: exit status $status"; fail=1; }
[ -s short.txt ] || { echo "--iterations 1: nothing written"; fail=1; }
grep -q '^short\.txt: NOT passed after 1 iteration, ' out.txt || { echo "--iterations 1:"; cat out.txt; fail=1; }
grep -q '^fitwave-match: short\.txt does not pass: not passed after 1 iteration, the limit: ' err.txt ||
  { echo "--iterations 1:"; cat err.txt; fail=1; }
[ "$(wc -l < out.txt)" -eq 1 ] || { echo "--quiet printed iteration lines"; fail=1; }

# Bad inputs: a non-zero status, the message, and no file changed or made.
printf '           1\n        0.01\n       5.000\n' > one.txt
head -302 elcentro.txt > short_record.txt
sed -i '1s/.*/         300/' short_record.txt
awk 'NR == 1 { print; next } { printf "%10.4f %12.6f\n", $1, $2 / 980.665 }' target_spectrum.txt > target_g.txt
ln -s elcentro.txt link.txt
ln target_spectrum.txt hard_target.txt
sums() { md5sum elcentro.txt target_spectrum.txt one.txt short_record.txt target_g.txt; ls; }
sums > before.txt
while IFS='|' read -r arguments want message; do
  # shellcheck disable=SC2086
  "$match" $arguments > /dev/null 2> err.txt
  status=$?
  [ "$status" = "$want" ] || { echo "$arguments: exit status $status, expected $want"; fail=1; }
  grep -qF -- "$message" err.txt || { echo "$arguments: message '$(cat err.txt)' lacks '$message'"; fail=1; }
  grep -q '^fitwave-match: ' err.txt || { echo "$arguments: message not under the command's name"; fail=1; }
  sums | cmp -s - before.txt || { echo "$arguments: a file changed or appeared:"; sums | diff before.txt -; fail=1; }
done <<'CASES'
missing.txt -o new.txt|29|cannot open missing.txt
target_spectrum.txt -o new.txt|59|target_spectrum.txt, line 1: not a number where the sample count belongs
one.txt -o new.txt|1|the start motion has 1 sample; matching needs at least 2
elcentro.txt -o new.txt --target missing_target.txt|29|cannot open missing_target.txt
elcentro.txt -o elcentro.txt|2|the output elcentro.txt is the START file elcentro.txt
elcentro.txt -o link.txt|2|the output link.txt is the START file elcentro.txt
elcentro.txt -o target_spectrum.txt|2|the output target_spectrum.txt is the target table target_spectrum.txt
elcentro.txt -o hard_target.txt|2|the output hard_target.txt is the target table target_spectrum.txt
elcentro.txt|2|no output given
-o new.txt|2|no START wave file given
elcentro.txt -o new.txt --free-band 0.9,1.2|1|the free band 0.9 .. 1.2 must lie inside the stop band 0.95 .. 1.25
elcentro.txt -o new.txt --damping 100|2|--damping 100 % is above 30 %
elcentro.txt -o new.txt --damping 0.05|2|--damping 0.05 % is below 0.5 %: the damping ratio is in per cent
CASES

# A target in g is warned of (and then matched, as it stands).
"$match" elcentro.txt -o weak.txt --target target_g.txt --quiet --iterations 0 > /dev/null 2> err.txt
grep -qF 'fitwave-match: warning: target_g.txt: the largest Sa is 1 gal, below 5 gal: the table looks like it is in g' err.txt ||
  { echo "no warning for a target in g:"; cat err.txt; fail=1; }

# A record shorter than the target's longest period: padded with 2.02 s of
# zeros before and after, said so, and written padded.
"$match" short_record.txt -o padded.txt --quiet > out.txt 2> err.txt
grep -q '^padded\.txt: [A-Z ]*passed after .*, padded with 2\.02 s of zeros before and 2\.02 s after ' out.txt ||
  { echo "short record:"; cat out.txt err.txt; fail=1; }
[ "$(sed -n 1p padded.txt | tr -d '\r')" = "        1003" ] || { echo "padded count line: $(sed -n 1p padded.txt)"; fail=1; }

[ $fail -eq 0 ] && echo "fitwave-match: all cases as expected"
exit $fail
