#!/usr/bin/env bash
# fitwave-import as a command: each format converted, the result read by
# fitwave itself, and bad files refused with the line named and nothing written.
# usage: import_command.sh FITWAVE_IMPORT FITWAVE FIXTURES ELCENTRO
set -u
import=$1
fitwave=$2
fixtures=$3
elcentro=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

# Each format, recognised from its header: the count and dt lines.
while IFS='|' read -r file options count dt; do
  # shellcheck disable=SC2086
  if ! "$import" $options "$fixtures/$file" -o wave.txt > out.txt 2>&1; then
    echo "$file: import failed:"; cat out.txt; fail=1; continue
  fi
  got="$(sed -n 1p wave.txt)|$(sed -n 2p wave.txt)|$(($(wc -l < wave.txt) - 2))"
  want="$(printf '%12d' "$count")|$(printf '%12s' "$dt")|$count"
  [ "$got" = "$want" ] || { echo "$file: got '$got', expected '$want'"; fail=1; }
done <<'CASES'
npts_equals.AT2||7|0.00500000
npts_dt.AT2||7|0.00500000
no_final_line_end.AT2||8|0.00500000
knet.NS||100|0.01000000
eight_a_line.txt|--dt 0.01 --unit g --count 15|15|0.01000000
old_peer_pgv_note.AT2||10|0.00500000
dt_joined_to_sec.AT2||7|0.00244000
esm.ASC||9|0.00500000
cosmos.V2||12|0.00500000
smc.smc||12|0.00500000
knet_table.txt||6|0.02000000
table_no_final_line_end.txt||5|0.00500000
table_no_final_line_end.txt|--dt 0.005 --unit gal --skip 1 --column 2|5|0.00500000
CASES

# The old PEER file is in g, whatever unit its PGV note names.
"$import" "$fixtures/old_peer_pgv_note.AT2" -o wave.txt > out.txt 2>&1
grep -qF "peak 474.946 gal at 0.025 s" out.txt || { echo "old PEER file: $(cat out.txt)"; fail=1; }

# The El Centro record through fitwave's own reader (recorded phases, one pass).
if "$import" --dt 0.02 --unit g --count 1559 "$elcentro" -o elcentro.txt > out.txt 2>&1; then
  printf 'El Centro phases\n2\n0.05\n1\nresult.txt\nelcentro.txt\n' > data_wave.txt
  printf 'flat\n0.02 500\n10 500\n' > target_spectrum.txt
  if ! printf '\n' | "$fitwave" > console.txt 2>&1; then
    echo "fitwave refused the imported record:"; cat console.txt; fail=1
  elif ! grep -q '^ndata  =  1559' out_data.txt; then
    echo "fitwave read another count:"; cat out_data.txt; fail=1
  fi
else
  echo "El Centro import failed:"; cat out.txt; fail=1
fi

# Refused: non-zero status, the message names the line, the output untouched.
echo "kept" > kept.txt
while IFS='|' read -r file options message; do
  # shellcheck disable=SC2086
  "$import" $options "$fixtures/$file" -o kept.txt > /dev/null 2> err.txt
  status=$?
  if [ $status -eq 0 ]; then echo "$file: accepted"; fail=1; fi
  if ! grep -qF -- "$message" err.txt; then
    echo "$file: message '$(cat err.txt)' lacks '$message'"; fail=1
  fi
  if [ "$(cat kept.txt)" != "kept" ]; then echo "$file: the output file was written"; fail=1; echo kept > kept.txt; fi
done <<'CASES'
truncated.AT2||truncated.AT2, line 6: the file ends after 7 of NPTS = 8 values
bad_count.NS||bad_count.NS, line 20: '1x5' is not a whole number
eight_a_line.txt|--dt 0.01 --unit g --count 17|eight_a_line.txt, line 4: the file ends after 16 of the 17 samples
eight_a_line.txt|--dt 0.01|needs --dt and --unit
npts_equals.AT2|--dt 0.01|--dt is for plain text
eight_a_line.txt|--dt 0.01 --unit furlong|unknown unit 'furlong'
cut_in_last_value.AT2||cut_in_last_value.AT2, line 6: the last value '0.2337550E-0' is cut short (it has 7 decimals and 1 exponent digit, where every value before it has 7 decimals and 2 exponent digits): the file is truncated
knet_table.txt|--format knet|knet_table.txt, line 1: not a K-NET/KiK-net ASCII file
knet_table.txt|--unit gal|line 1: the header states g, not the gal given
npts_dt.AT2||kept.txt exists and is not a wave file (line 1 'kept' is not a sample count): not overwritten
CASES
# A count that differs from the header's is said: El Centro holds 1560 values,
# its header says 1559 points.
"$import" --dt 0.02 --unit g "$elcentro" -o padded.txt > /dev/null 2> err.txt ||
  { echo "El Centro without --count refused: $(cat err.txt)"; fail=1; }
grep -qF "warning: $elcentro, 1560 values read, but line 2 says 1559 ('#1559 points at equal spacing of 0.02 sec')" err.txt ||
  { echo "El Centro without --count: no warning of the header's count: '$(cat err.txt)'"; fail=1; }

# The control file is never replaced by a wave file, unless --force is given.
printf 'run\n2\n0.05\n1\nresult.txt\nrecord.txt\n' > data_wave.txt
cp data_wave.txt control.txt
"$import" "$fixtures/npts_dt.AT2" -o data_wave.txt > /dev/null 2>&1 && { echo "-o data_wave.txt accepted"; fail=1; }
cmp -s data_wave.txt control.txt || { echo "-o data_wave.txt: the control file was changed"; fail=1; }
"$import" --force "$fixtures/npts_dt.AT2" -o data_wave.txt > /dev/null 2>&1 || { echo "--force refused"; fail=1; }
[ "$(sed -n 1p data_wave.txt)" = "           7" ] || { echo "--force did not write the wave file"; fail=1; }

ls ./*.tmp* > /dev/null 2>&1 && { echo "temporary files left behind"; fail=1; }

[ $fail -eq 0 ] && echo "fitwave-import: all cases as expected"
exit $fail
