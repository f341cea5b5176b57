#!/usr/bin/env bash
# Every motion passes the checks it is made for: fitwave's results for a code
# target in phase modes 0, 1 and 2 (the El Centro phases), and the El Centro
# record itself as a raw start, each matched by fitwave-match and checked by
# fitwave-report on the exact spectrum at 100 periods per decade: band, floor
# and mean pass, |final velocity| <= 0.05 cm/s, |final displacement| <= 0.5 cm.
# usage: code_targets.sh CODE FITWAVE FITWAVE_TARGET FITWAVE_IMPORT FITWAVE_MATCH FITWAVE_REPORT ELCENTRO
set -u
code=$1
fitwave=$2
target=$3
import=$4
match=$5
report=$6
elcentro=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

case $code in
  asce7) "$target" asce7 --sds 1.0 --sd1 0.6 --tl 8 > /dev/null ;;
  ec8) "$target" ec8 --ag 0.3 --ground C > /dev/null ;;
  japan) "$target" japan > /dev/null ;;
esac || { echo "fitwave-target $code failed"; exit 1; }
"$import" --dt 0.02 --unit g --count 1559 "$elcentro" -o elcentro.txt > /dev/null || { echo "import failed"; exit 1; }

# fitwave's own results, itmax 10.
for mode in 0 1 2; do
  mkdir "mode$mode"
  cp target_spectrum.txt elcentro.txt "mode$mode"/
  printf '%s, mode %s\n%s\n0.05\n10\nwave.txt\nelcentro.txt\n' "$code" "$mode" "$mode" > "mode$mode/data_wave.txt"
  (cd "mode$mode" && printf '\n' | "$fitwave" > console.txt 2>&1) || { echo "fitwave mode $mode failed"; fail=1; }
done

check() {  # name, start wave file
  if ! "$match" "$2" -o "$1.txt" --quiet > "$1.out" 2>&1; then
    echo "$code $1: fitwave-match:"; cat "$1.out"; fail=1; return
  fi
  mkdir "report-$1"
  if ! "$report" -C "report-$1" --wave "$1.txt" --target target_spectrum.txt --no-plot > "$1.report" 2>&1; then
    echo "$code $1: fitwave-report failed:"; cat "$1.report"; fail=1; return
  fi
  grep -q 'band pass, floor pass, mean pass' "$1.report" || { echo "$code $1:"; cat "$1.report"; fail=1; }
  # The end as written: velocity [cm/s] and displacement [cm].
  awk -v what="$code $1" '
    /^  final velocity / { v = $3 }
    /^  final displacement / { d = $3 }
    END {
      if (v == "" || d == "") { print what ": no final velocity or displacement in report.txt"; exit 1 }
      if (v < -0.05 || v > 0.05 || d < -0.5 || d > 0.5) { print what ": final velocity " v " cm/s, displacement " d " cm"; exit 1 }
    }' "report-$1/report.txt" || fail=1
  echo "$code $1: $(cat "$1.out")"
}
check mode0 mode0/wave.txt
check mode1 mode1/wave.txt
check mode2 mode2/wave.txt
check record elcentro.txt

exit $fail
