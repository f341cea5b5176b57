#!/usr/bin/env bash
# The bundled example end to end, for `make run`: fitwave's run and its report,
# the run's motion matched and reported, and an 11-motion ASCE 7 suite, in a
# scratch copy under BUILD/example. What the commands print goes to LOG; a short
# summary to standard output.
# usage: tools/run_example.sh BUILD LOG
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
log=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
ex=$build/example
tools=$build/tools

rm -rf "$ex" && mkdir -p "$ex/matched"
cp "$root/examples/data_wave.txt" "$root/examples/target_spectrum.txt" "$ex/"

# Runs one step with its output in the log; on failure, shows the log's end.
step() {  # what command...
  local what=$1
  shift
  printf '\n==== %s\n' "$what" >> "$log"
  if ! "$@" >> "$log" 2>&1; then
    tail -n 20 "$log"
    echo "make run: $what failed; the whole log is $log"
    exit 1
  fi
}
# The first line of the log's last section that matches a pattern, without its file name.
said() { awk -v p="$1" '/^==== /{ hit = "" } $0 ~ p && hit == "" { hit = $0 } END { print hit }' "$log" | sed 's/^[^ ]*: //'; }

cd "$ex"
step "fitwave (the example run)" "$build/fitwave" --no-wait
step "fitwave-report (fitwave's own fit)" "$tools/fitwave-report"
own=$(said 'report.txt:')
peak=$(grep 'maximum acc' "$log" | tail -n 1 | sed 's/.*= *//')
passes=$(grep -c 'iteration no' "$log")
step "fitwave-match (the run's motion matched)" "$tools/fitwave-match" example_wave.txt -o matched/matched_wave.txt
matched=$(said 'passed|did not pass')
step "fitwave-report (the matched motion)" "$tools/fitwave-report" -C matched --wave matched/matched_wave.txt \
  --target target_spectrum.txt --start example_wave.txt --strict
matched_report=$(said 'report.txt:')
step "fitwave-suite (11 motions, ASCE 7)" "$tools/fitwave-suite" -n 11 -o suite
suite=$(said 'manifest.csv:')
suite_mean=$(said 'suite mean:')

rel=${ex#"$root"/}
cat <<SUMMARY

Built fitwave and its companion commands in ${build#"$root"/}/ (what the build and the commands printed: ${log#"$root"/}).
The bundled example, in $rel:
  fitwave          $passes passes, peak $peak gal: example_wave.txt, out_data.txt, out_wave.txt, out_spectrum.txt
  its report       $own (report.txt, report.png)
  fitwave-match    $matched (matched/matched_wave.txt)
  matched report   $matched_report (matched/report.txt, matched/report.png)
  fitwave-suite    $suite; $suite_mean (suite/manifest.csv, suite/suite.png)
SUMMARY
