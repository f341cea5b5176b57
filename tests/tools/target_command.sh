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
CASES

[ $fail -eq 0 ] && echo "fitwave-target: all cases as expected"
exit $fail
