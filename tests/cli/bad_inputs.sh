#!/usr/bin/env bash
# Bad and unusual inputs through the real executable, one case per row of the
# table at the end of this file.
#
#   bad_inputs.sh --list             names of all cases
#   bad_inputs.sh FITWAVE CASE       runs one case
#
# Each case runs in a scratch directory holding copies of valid inputs (base
# "m0": mode 0 with itmax 0; base "m2": a recorded wave of 4000 samples with
# itmax 1), changed by the case's set-up commands. Standard input is one empty
# line (nl), empty (none) or closed (closed-stdin; closed-all closes standard
# output and error as well). Afterwards the case checks:
#   - the exit status (a shell pattern: @(59|64) is either);
#   - the first line of standard error (a shell pattern; $DIR stands for the
#     scratch directory), or that standard error is empty ("-");
#   - that every file present before the run is unchanged, byte for byte;
#   - that the run added exactly the files listed;
#   - the case's further checks, if any.
set -u
shopt -s extglob

here=$(cd "$(dirname "$0")" && pwd)
golden=$here/../golden/cases
OUTS="out_data.txt out_wave.txt out_spectrum.txt"

# ---------------------------------------------------------------- set-up helpers

# set_line FILE N TEXT: line N of FILE becomes TEXT.
set_line() { awk -v n="$2" -v t="$3" 'NR == n { print t; next } { print }' "$1" > "$1.new" && mv "$1.new" "$1"; }
# keep_lines FILE N: only the first N lines of FILE remain.
keep_lines() { head -n "$2" "$1" > "$1.new" && mv "$1.new" "$1"; }
# rows_only FILE AWK_PROGRAM: rewrites every line after the first with the program.
rows_only() { awk "NR == 1 { print; next } $2" "$1" > "$1.new" && mv "$1.new" "$1"; }
# record_of N: a recorded wave of N samples at 0.01 s, five to a line.
record_of() {
  awk -v n="$1" 'BEGIN { print n; print "0.01";
    for (i = 0; i < n; i++) printf "%.4f%s", 100 * sin(i * 0.05) * exp(-i / 3000), (i % 5 == 4 || i == n - 1) ? "\n" : " " }' > record.txt
}
# to_crlf FILE...: every line ends in CR LF.
to_crlf() { for f; do sed 's/$/\r/' "$f" > "$f.new" && mv "$f.new" "$f"; done; }
# samples_as AWK_EXPR: the samples of record.txt written again, one to a line,
# each as AWK_EXPR of the sample text s.
samples_as() {
  awk 'NR <= 2 { print; next } { for (i = 1; i <= NF; i++) { s = $i; print '"$1"' } }' record.txt > record.new && mv record.new record.txt
}

# as_other_user: the run is made by the user nobody when this runs as root,
# since root may write anywhere; the case is skipped if that is impossible.
launch=()
as_other_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  local to=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${to[@]}" test -x "$fitwave" 2> /dev/null; then
    echo "skipped: running as root, and the user nobody cannot run $fitwave"
    exit 77
  fi
  chmod 777 "$work" && chmod a+r ./* && launch=("${to[@]}")
}

# ---------------------------------------------------------------- check helpers

fail=0
problem() { echo "FAIL: $*"; fail=1; }

# lines FILE N: FILE has N lines.
lines() {
  local n; n=$(wc -l < "$1")
  [ "$n" -eq "$2" ] || problem "$1 has $n lines, expected $2"
}
# line_is FILE N TEXT: line N of FILE is TEXT followed by CR.
line_is() {
  local got; got=$(sed -n "$2p" "$1")
  [ "$got" = "$3"$'\r' ] || problem "line $2 of $1 is '${got%$'\r'}', expected '$3'"
}
# empty FILE: FILE exists and is empty.
empty() { [ -f "$1" ] && [ ! -s "$1" ] || problem "$1 is not empty"; }
# finite FILE: no field of FILE is written as asterisks.
finite() { ! grep -q '\*' "$1" || problem "$1 holds asterisks"; }
# same_as_plain BASE FILE...: the files equal those of an unchanged BASE run.
same_as_plain() {
  local base=$1; shift
  local plain; plain=$(mktemp -d)
  ( cd "$plain" && prepare "$base" && printf '\n' | "$fitwave" > /dev/null 2>&1 ) ||
    problem "the plain $base run failed"
  local f
  for f; do
    cmp -s "$f" "$plain/$f" || problem "$f differs from the plain $base run"
  done
  rm -rf "$plain"
}

# ---------------------------------------------------------------- runner

# prepare BASE: copies the base inputs into the current directory.
prepare() {
  case $1 in
    m0) cp "$golden"/mode0-itmax0/input/* . ;;
    m2) cp "$golden"/mode2-record4000/input/* . && set_line data_wave.txt 4 1 ;;
    *) echo "unknown base $1"; return 1 ;;
  esac
  chmod u+w ./*
}

run_case() {  # NAME BASE SETUP STDIN STATUS DIAGNOSTIC ADDED CHECKS
  local name=$1 base=$2 setup=$3 input=$4 want_status=$5 want_diag=$6 added=$7 checks=$8
  work=$(mktemp -d)
  trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work" "$work.before"' EXIT
  cd "$work" || exit 1
  work=$(pwd -P)
  prepare "$base" || exit 1
  eval "$setup" || { echo "set-up failed"; exit 1; }

  mkdir "$work.before"
  local f
  for f in *; do
    [ -f "$f" ] && [ ! -L "$f" ] && cp -p "$f" "$work.before/"
  done
  local listing_before; listing_before=$(ls -A | sort)

  case $input in
    nl) printf '\n' | "${launch[@]}" "$fitwave" > .stdout 2> .stderr ;;
    none) "${launch[@]}" "$fitwave" < /dev/null > .stdout 2> .stderr ;;
    closed-stdin) "${launch[@]}" "$fitwave" <&- > .stdout 2> .stderr ;;
    closed-all) : > .stdout; : > .stderr; "${launch[@]}" "$fitwave" <&- >&- 2>&- ;;
    *) echo "unknown stdin $input"; exit 1 ;;
  esac
  local status=$?

  # shellcheck disable=SC2053
  [[ $status == $want_status ]] || problem "exit status $status, expected $want_status"

  local first; first=$(head -n 1 .stderr)
  if [ "$want_diag" = - ]; then
    [ ! -s .stderr ] || problem "unexpected standard error: $first"
  else
    local pattern=${want_diag//\$DIR/$work}
    # shellcheck disable=SC2053
    [[ $first == $pattern ]] || problem "standard error '$first', expected '$pattern'"
  fi

  for f in "$work.before"/*; do
    [ -e "$f" ] || continue
    cmp -s "$f" "$(basename "$f")" || problem "input $(basename "$f") changed"
  done

  local want_listing; want_listing=$(printf '%s\n' $listing_before $added .stderr .stdout | sort -u)
  local listing; listing=$(ls -A | sort)
  [ "$listing" = "$want_listing" ] ||
    problem "files afterwards: $(echo $listing), expected: $(echo $want_listing)"

  eval "$checks"
  [ $fail -eq 0 ] && echo "$name: as expected"
  exit $fail
}

mode=run
if [ "${1:-}" = --list ]; then
  mode=list
else
  fitwave=$1
  wanted=$2
fi

case_() {
  if [ $mode = list ]; then
    echo "$1"
  elif [ "$1" = "$wanted" ]; then
    run_case "$@"
  fi
}

ROWS_8192='lines out_wave.txt 8193; lines wave_mode2.txt 8194; line_is wave_mode2.txt 1 "        8192"; line_is out_data.txt 7 "ndata  =  9000"'
PLAIN_M0="same_as_plain m0 $OUTS w.txt"
PLAIN_M2="same_as_plain m2 $OUTS wave_mode2.txt"
E24='fitwave: severe (24): end-of-file during read'
S_SYNTAX='@(59|64)'  # a value that is not a number of its item's kind
E_SYNTAX='fitwave: severe (@(59|64)): @(list-directed I/O syntax error|input conversion error)'

# ---------------------------------------------------------------- the cases
#     name                      base set-up                                       stdin status diagnostic (first line of standard error)                                  files the run adds              further checks

# Input files missing or empty: an input opened for reading is created empty.
case_ control-missing           m0 'rm data_wave.txt'                             nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                              "data_wave.txt $OUTS"          'empty data_wave.txt; empty out_data.txt'
case_ control-empty             m0 ': > data_wave.txt'                            nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                              "$OUTS"                        'empty out_data.txt'
case_ target-missing            m0 'rm target_spectrum.txt'                       nl 24 "$E24, unit 2, file \$DIR/target_spectrum.txt"                        "target_spectrum.txt $OUTS w.txt" 'lines out_data.txt 10; empty out_wave.txt; empty w.txt'
case_ target-empty              m0 ': > target_spectrum.txt'                      nl 24 "$E24, unit 2, file \$DIR/target_spectrum.txt"                        "$OUTS w.txt"                  'lines out_data.txt 10; empty out_spectrum.txt'
case_ record-missing            m2 'rm record.txt'                                nl 24 "$E24, unit 4, file \$DIR/record.txt"                                 "record.txt $OUTS wave_mode2.txt" 'lines out_data.txt 6; empty wave_mode2.txt'
case_ record-empty              m2 ': > record.txt'                               nl 24 "$E24, unit 4, file \$DIR/record.txt"                                 "$OUTS wave_mode2.txt"         'lines out_data.txt 6'

# A control file that ends early.
case_ control-ends-after-dampf  m0 'keep_lines data_wave.txt 3'                   nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                              "$OUTS"                        'lines out_data.txt 3'
case_ control-ends-before-wave  m0 'keep_lines data_wave.txt 4'                   nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                              "$OUTS"                        'lines out_data.txt 4'
case_ control-ends-before-record m2 'keep_lines data_wave.txt 5'                  nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                              "$OUTS wave_mode2.txt"         'lines out_data.txt 5'

# idphs and itmax that are not integers.
case_ idphs-real                m0 'set_line data_wave.txt 2 2.0'                 nl "$S_SYNTAX" "$E_SYNTAX, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        'lines out_data.txt 1'
case_ idphs-word                m0 'set_line data_wave.txt 2 abc'                 nl "$S_SYNTAX" "$E_SYNTAX, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        ''
case_ idphs-blank-then-end      m0 'keep_lines data_wave.txt 1; echo >> data_wave.txt' nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        'lines out_data.txt 1'
case_ itmax-real                m0 'set_line data_wave.txt 4 2.0'                 nl "$S_SYNTAX" "$E_SYNTAX, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        'lines out_data.txt 3'
case_ itmax-word                m0 'set_line data_wave.txt 4 abc'                 nl "$S_SYNTAX" "$E_SYNTAX, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        ''
case_ itmax-blank-then-end      m0 'keep_lines data_wave.txt 3; echo >> data_wave.txt' nl 24 "$E24, unit 1, file \$DIR/data_wave.txt"                         "$OUTS"                        'lines out_data.txt 3'

# idphs out of range is refused after its echo.
case_ idphs-minus-one           m0 'set_line data_wave.txt 2 -1'                  nl 1  'fitwave: error: idphs = -1 is not a phase mode*, unit 1, file $DIR/data_wave.txt' "$OUTS"                  'lines out_data.txt 2'
case_ idphs-three               m0 'set_line data_wave.txt 2 3'                   nl 1  'fitwave: error: idphs = 3 is not a phase mode*, unit 1, file $DIR/data_wave.txt'  "$OUTS"                  'lines out_data.txt 2'

# Wave file names: blank, or naming another file of the run.
case_ wave-name-blank           m0 'set_line data_wave.txt 5 "   "'               nl 43 'fitwave: severe (43): file name specification error, unit 3*'       "$OUTS"                        'lines out_data.txt 5'
case_ wave-name-control         m0 'set_line data_wave.txt 5 data_wave.txt'       nl 1  'fitwave: error: the wave file name names another file of the run ($DIR/data_wave.txt)*, unit 3, file $DIR/data_wave.txt' "$OUTS" ''
case_ wave-name-target          m0 'set_line data_wave.txt 5 target_spectrum.txt' nl 1  'fitwave: error: the wave file name names another file of the run ($DIR/target_spectrum.txt)*' "$OUTS"          ''
case_ wave-name-record          m2 'set_line data_wave.txt 5 " record.txt "'      nl 1  'fitwave: error: the wave file name names another file of the run ($DIR/record.txt)*, unit 3*' "$OUTS"      'lines out_data.txt 6'
case_ wave-name-out-data        m0 'set_line data_wave.txt 5 out_data.txt'        nl 1  'fitwave: error: the wave file name names another file of the run ($DIR/out_data.txt)*' "$OUTS"                 'lines out_data.txt 5'
case_ wave-name-out-wave        m0 'set_line data_wave.txt 5 ./out_wave.txt'      nl 1  'fitwave: error: the wave file name names another file of the run ($DIR/out_wave.txt)*' "$OUTS"                 'empty out_wave.txt'

# Recorded wave files.
case_ record-short              m2 'keep_lines record.txt 100'                    nl 24 "$E24, unit 4, file \$DIR/record.txt"                                 "$OUTS wave_mode2.txt"         'line_is out_data.txt 7 "ndata  =  4000"; empty wave_mode2.txt'
case_ record-count-and-dt-on-one-line m2 'set_line record.txt 1 "4000 0.01"; set_line record.txt 2 ""' nl 1 'fitwave: error: the sampling interval dt must be greater than 0 s, unit 4, file $DIR/record.txt' "$OUTS wave_mode2.txt" 'line_is out_data.txt 7 "ndata  =  4000"; line_is out_data.txt 8 "dt     = 0.000"'
case_ record-dt-zero            m2 'set_line record.txt 2 0'                      nl 1  'fitwave: error: the sampling interval dt must be greater than 0 s, unit 4, file $DIR/record.txt' "$OUTS wave_mode2.txt" 'line_is out_data.txt 8 "dt     = 0.000"'
case_ record-dt-negative        m2 'set_line record.txt 2 -0.01'                  nl 1  'fitwave: error: the sampling interval dt must be greater than 0 s, unit 4, file $DIR/record.txt' "$OUTS wave_mode2.txt" ''
case_ record-above-capacity     m2 'set_line record.txt 1 10000001'               nl 1  'fitwave: error: ndata = 10000001 samples exceed the capacity of 10000000, unit 4, file $DIR/record.txt' "$OUTS wave_mode2.txt" 'lines out_data.txt 7'
case_ record-9000-samples       m2 'record_of 9000'                               nl 0  'fitwave: warning: the recorded wave has 9000 samples; only the first 8192 are fitted*' "$OUTS wave_mode2.txt" "$ROWS_8192; finite out_wave.txt"

# Target tables.
case_ target-word-row           m0 'set_line target_spectrum.txt 5 "0.0274 abc"'  nl "$S_SYNTAX" "$E_SYNTAX, unit 2, file \$DIR/target_spectrum.txt"                   "$OUTS w.txt"                  'lines out_data.txt 10; empty out_wave.txt'
case_ target-one-row            m0 'keep_lines target_spectrum.txt 2'             nl 0  'fitwave: warning: the target table has only one row: the target is zero at every period' "$OUTS w.txt" 'lines out_spectrum.txt 4097'
case_ target-title-only         m0 'keep_lines target_spectrum.txt 1'             nl 0  'fitwave: warning: the target table has no rows: the target is zero at every period' "$OUTS w.txt"  'lines out_spectrum.txt 4097'
case_ target-descending         m0 '{ head -n 1 target_spectrum.txt; tail -n +2 target_spectrum.txt | sort -rn; } > t.new && mv t.new target_spectrum.txt' nl 0 'fitwave: warning: the target table is not in increasing period order (row 2 after its title)*' "$OUTS w.txt" 'lines out_wave.txt 6001'
case_ target-period-zero        m0 'set_line target_spectrum.txt 2 "0.0 350.0"'   nl 0  -                                                                   "$OUTS w.txt"                  'lines out_spectrum.txt 4097; finite out_spectrum.txt'

# Other ways of writing the same numbers give the same run.
case_ d-exponents               m0 'set_line data_wave.txt 3 2D-2; rows_only target_spectrum.txt "{ print \$1 \"d0 \" \$2 \"D+00\" }"' nl 0 - "$OUTS w.txt" "$PLAIN_M0"
case_ d-exponents-record        m2 'set_line record.txt 2 1.0D-2; samples_as "s \"D0\""' nl 0 - "$OUTS wave_mode2.txt"                                                                      "$PLAIN_M2"
case_ repeats                   m0 'set_line data_wave.txt 3 "1*0.02"; rows_only target_spectrum.txt "{ print \"1*\" \$1, \"1*\" \$2 }"' nl 0 - "$OUTS w.txt" "$PLAIN_M0"
case_ repeats-record            m2 'awk "NR <= 2 { print; next } { for (i = 1; i <= NF; i++) print \$i }" record.txt | uniq -c | awk "NR <= 2 { print \$2; next } { print \$1 \"*\" \$2 }" > r.new && mv r.new record.txt' nl 0 - "$OUTS wave_mode2.txt" "$PLAIN_M2"
case_ commas                    m0 'set_line data_wave.txt 2 "0, 9"; set_line data_wave.txt 4 "0,"; rows_only target_spectrum.txt "{ print \$1 \" ,\" \$2 \",\" }"' nl 0 - "$OUTS w.txt" "$PLAIN_M0"
case_ commas-record             m2 'awk "NR <= 2 { print; next } { \$1 = \$1; gsub(/ /, \",\"); print }" record.txt > r.new && mv r.new record.txt' nl 0 - "$OUTS wave_mode2.txt"      "$PLAIN_M2"
case_ tabs                      m0 'set_line data_wave.txt 3 "$(printf "\t0.02\t")"; rows_only target_spectrum.txt "{ print \"\t\" \$1 \"\t\t\" \$2 }"' nl 0 - "$OUTS w.txt" "$PLAIN_M0"
case_ crlf                      m0 'to_crlf data_wave.txt target_spectrum.txt'    nl 0  -                                                                   "$OUTS w.txt"                  "$PLAIN_M0"
case_ crlf-record               m2 'to_crlf data_wave.txt record.txt target_spectrum.txt' nl 0 -                                                            "$OUTS wave_mode2.txt"         "$PLAIN_M2"

# Wave files that cannot be opened.
case_ wave-dir-missing          m0 'set_line data_wave.txt 5 nodir/w.txt'         nl 29 'fitwave: severe (29): file not found, unit 3, file $DIR/nodir/w.txt' "$OUTS"                        'lines out_data.txt 5'
case_ wave-dir-read-only        m0 'mkdir ro && chmod 555 ro; set_line data_wave.txt 5 ro/w.txt; as_other_user' nl 9 'fitwave: severe (9): permission to access file denied, unit 3, file $DIR/ro/w.txt' "$OUTS" 'lines out_data.txt 5'

# Standard input at its end when the run waits: every result file is complete.
case_ stdin-at-end              m0 ''                                             none 24 "$E24, unit 5, file stdin"                                          "$OUTS w.txt"                  "same_as_plain m0 $OUTS w.txt"

# Closed standard streams: the files of the run never take their place, so the
# final read fails on standard input itself, and console lines and diagnostics
# never land in a result file.
case_ stdin-closed              m0 ''                                             closed-stdin 39 'fitwave: severe (39): error during read, unit 5, file stdin' "$OUTS w.txt" "same_as_plain m0 $OUTS w.txt"
case_ all-standard-streams-closed m0 ''                                           closed-all 38 -                                                                    "$OUTS w.txt"                  'same_as_plain m0 out_data.txt; empty out_wave.txt'

# Failed writes: error 38 on the unit, the lines written before stay.
case_ wave-file-full            m0 'ln -s /dev/full w.txt'                        nl 38 'fitwave: severe (38): error during write, unit 3, file $DIR/w.txt'   "$OUTS"                        'same_as_plain m0 out_data.txt out_wave.txt; empty out_spectrum.txt'
case_ out-wave-full             m0 'ln -s /dev/full out_wave.txt'                 nl 38 'fitwave: severe (38): error during write, unit 11, file $DIR/out_wave.txt' "out_data.txt out_spectrum.txt w.txt" 'same_as_plain m0 out_data.txt; empty w.txt; empty out_spectrum.txt'
case_ out-spectrum-full-record  m2 'ln -s /dev/full out_spectrum.txt'             nl 38 'fitwave: severe (38): error during write, unit 12, file $DIR/out_spectrum.txt' "out_data.txt out_wave.txt wave_mode2.txt" 'same_as_plain m2 out_data.txt out_wave.txt wave_mode2.txt'
