#!/usr/bin/env bash
# Runs fitwave on one reference case in a scratch directory and compares every
# file of the directory afterwards, the console text, the exit status and the
# diagnostic line with the reference, byte for byte.
# usage: run_case.sh FITWAVE CASE_DIR
set -u
fitwave=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$case_dir"/input/* "$work"/
cd "$work" || exit 1
work=$(pwd -P)

if [ -f stdin ]; then
  "$fitwave" < stdin > ../console.$$ 2> ../stderr.$$
else
  printf '\n' | "$fitwave" > ../console.$$ 2> ../stderr.$$
fi
status=$?
mv ../console.$$ "$work/.console" && mv ../stderr.$$ "$work/.stderr"

fail=0
expected_status=$(cat "$case_dir/exit_status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; fail=1
fi
if ! cmp -s .console "$case_dir/console.txt"; then
  echo "console text differs:"; diff <(cat -A .console) <(cat -A "$case_dir/console.txt") | head -20; fail=1
fi
if [ -f "$case_dir/diagnostic.txt" ]; then
  want=$(sed "s#\$DIR#$work#g" "$case_dir/diagnostic.txt")
  got=$(head -n 1 .stderr | sed 's/^.*severe (/severe (/')
  if [ "$got" != "$want" ]; then
    echo "diagnostic: '$got'"; echo "expected:   '$want'"; fail=1
  fi
fi
for f in "$case_dir"/expected/*; do
  name=$(basename "$f")
  if [ ! -f "$name" ]; then echo "missing $name"; fail=1; continue; fi
  if ! cmp "$name" "$f"; then fail=1; fi
done
for f in *; do
  [ -e "$case_dir/expected/$f" ] || { echo "unexpected file $f"; fail=1; }
done
[ $fail -eq 0 ] && echo "$(basename "$case_dir"): identical"
exit $fail
