#!/usr/bin/env bash
# fitwave-target as a command: the table it writes, and the parameters it
# refuses without writing anything.
# usage: target_command.sh FITWAVE_TARGET EXAMPLE_TARGET
set -u
target=$1
example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

# The default name, and the shipped example's rows.
if ! "$target" asce7 --sds 1.0 --sd1 0.6 --tl 8 > out.txt 2>&1; then
  echo "asce7 run failed:"; cat out.txt; fail=1
elif ! cmp -s <(tail -n +2 target_spectrum.txt) <(tail -n +2 "$example"); then
  echo "asce7 rows differ from the example target"; fail=1
fi

# Options with attached values, another file, level 1 with a zone factor:
# 380 gal / 5 * 0.8 = 60.8 gal at 0.02 s, 51.2 / 5 * 0.8 = 8.192 gal at 10 s.
"$target" japan --level=1 --zone=0.8 -o japan.txt > /dev/null
first=$(sed -n 2p japan.txt); last=$(tail -n 1 japan.txt)
[ "$first" = "  0.0200    60.800" ] || { echo "japan first row: '$first'"; fail=1; }
[ "$last" = " 10.0000     8.192" ] || { echo "japan last row: '$last'"; fail=1; }

# Numbers as fitwave reads them (D or E exponent), with the value attached or
# not, and the options before the code: the same table.
"$target" --level 1 japan --zone=8.0D-1 --tmin 2.0E-2 -o japan_d.txt > /dev/null 2> err.txt ||
  { echo "D exponents refused: $(cat err.txt)"; fail=1; }
cmp -s japan.txt japan_d.txt || { echo "--zone=8.0D-1 --tmin 2.0E-2 gave another table"; fail=1; }

# The help, status 0, shows each option with the default its setting holds.
"$target" --help > help.txt 2>&1 || { echo "--help: exit status $?"; fail=1; }
for want in "usage: fitwave-target CODE [options]" "--tmin S                shortest period, in s (default 0.02)" \
            "(default target_spectrum.txt)" "--type N                spectrum type 1 or 2 (default 1)" \
            "fitwave-target asce7 --sds 1.0 --sd1 0.6 --tl 8"; do
  grep -qF -- "$want" help.txt || { echo "--help lacks '$want'"; fail=1; }
done

# Refused: exit status 2, a message saying why, the existing file untouched.
echo "kept" > kept.txt
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  "$target" $args -o kept.txt > /dev/null 2> err.txt
  status=$?
  if [ $status -ne 2 ]; then echo "'$args': exit status $status, expected 2"; fail=1; fi
  if ! grep -qF -- "$message" err.txt; then
    echo "'$args': message '$(cat err.txt)' lacks '$message'"; fail=1
  fi
  if [ "$(cat kept.txt)" != "kept" ]; then echo "'$args': the output file was written"; fail=1; echo kept > kept.txt; fi
done <<'CASES'
asce7 --sds -1 --sd1 0.6 --tl 8|SDS must be greater than 0 g
asce7 --sds 1.0 --sd1 0.6 --tl 0.4|TL = 0.4 s is below TS = SD1/SDS = 0.6 s
asce7 --sds 1.0 --sd1 0.6|asce7 needs --sds, --sd1 and --tl
asce7 --sds one --sd1 0.6 --tl 8|option --sds: 'one' is not a number
ec8 --ag 0.3 --ground F|ground type 'F' is not one of A, B, C, D, E
ec8 --ag -0.3 --ground B|ag must be greater than 0 g
ec8 --ag 0.3 --ground B --type 3|spectrum type 3 is not 1 or 2
japan --level 3|level 3 is not 1 or 2
japan --zone -1|the zone factor Z must be greater than 0
japan --tmin 5 --tmax 1|the maximum period must be greater than the minimum period
japan --sds 1|option --sds belongs to the code asce7, not to japan
eurocode --ag 1|unknown code 'eurocode'
ec8 --ag 245 --ground B|ag 245 g is above 3 g, more than any design ground motion: give it in g, not in gal or m/s2 (245 gal is 0.2498 g)
asce7 --sds 9.81 --sd1 0.6 --tl 8|SDS 9.81 g is above 3 g
ec8 --ag 0.25 --ground B --damping 0.05|the damping ratio 0.05 % is below 0.5 %: the damping ratio is in per cent
ec8 --ag 0.25 --ground B --damping 50|the damping ratio 50 % is above 30 %
japan --points 2.5|option --points: '2.5' is not a whole number
japan --level=1 --levels 2|unknown option --levels (see --help)
japan asce7|unexpected argument 'asce7'
japan --band 0.9,1.3|unknown option --band
japan|kept.txt exists and is not a target table (line 1 'kept' is followed by no row "period Sa"): not overwritten
CASES

# The control file is never taken for a target table; --force replaces any
# file; a target table, and an empty file as fitwave leaves it, are replaced.
printf 'run\n0   idphs\n0.05\n10\nwave.txt\n' > data_wave.txt
cp data_wave.txt control.txt
"$target" japan -o data_wave.txt > /dev/null 2> err.txt
status=$?
[ $status -eq 2 ] || { echo "-o data_wave.txt: exit status $status, expected 2"; fail=1; }
grep -qF "data_wave.txt exists and is not a target table (line 2 '0   idphs' is not a row \"period Sa\")" err.txt ||
  { echo "-o data_wave.txt: message '$(cat err.txt)'"; fail=1; }
cmp -s data_wave.txt control.txt || { echo "-o data_wave.txt: the control file was changed"; fail=1; }
printf '        3\n       0.010\n  1.0\n -2.0\n  0.5\n' > wave.txt
"$target" japan -o wave.txt > /dev/null 2> err.txt && { echo "-o wave.txt: a wave file was replaced"; fail=1; }
: > empty.txt
for out in target_spectrum.txt japan.txt empty.txt; do
  "$target" asce7 --sds 1.0 --sd1 0.6 --tl 8 -o $out > /dev/null 2> err.txt ||
    { echo "-o $out: not replaced: $(cat err.txt)"; fail=1; }
done
"$target" japan --force -o data_wave.txt > /dev/null 2> err.txt || { echo "--force refused: $(cat err.txt)"; fail=1; }
[ "$(sed -n 2p data_wave.txt)" = "  0.0200   380.000" ] || { echo "--force did not write the table"; fail=1; }

# ag from 1.5 to 3 "g" is written, with m/s2 named as the likely slip; 1 g is not warned of.
"$target" ec8 --ag 2.5 --ground B -o slip.txt > /dev/null 2> err.txt || { echo "--ag 2.5 refused: $(cat err.txt)"; fail=1; }
grep -qF "fitwave-target: warning: --ag 2.5 g is above 1.5 g, beyond design ground accelerations: if it was given in m/s2, ag is 0.2549 g" err.txt ||
  { echo "--ag 2.5: warning '$(cat err.txt)'"; fail=1; }
"$target" ec8 --ag 1 --ground B -o plain.txt > /dev/null 2> err.txt && [ ! -s err.txt ] || { echo "--ag 1: '$(cat err.txt)'"; fail=1; }

[ $fail -eq 0 ] && echo "fitwave-target: all cases as expected"
exit $fail
