#!/usr/bin/env bash
# The commands of this tree against those of another revision, side by side:
# a whole fitwave run, matching (the example's motion and real records against
# code targets), a report and an 11-motion suite. The runs alternate, so that a
# busy machine slows both alike; each line gives the median wall time of each,
# their ratio (here / there), and whether every file written is the same byte
# for byte.
# usage: bench/commands_vs.sh REV [BUILD_DIR [RUNS [RECORDS_DIR]]]
#   REV         a revision, or a build directory of another tree (holding
#               fitwave and tools/fitwave-*)
#   BUILD_DIR   this tree's build (default build)
#   RUNS        runs of each command (default 5)
#   RECORDS_DIR real records (AT2, K-NET) to match (default ../shared/data/records)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rev=${1:?usage: bench/commands_vs.sh REV [BUILD_DIR [RUNS [RECORDS_DIR]]]}
build=$(cd "$root" && mkdir -p "${2:-build}" && cd "${2:-build}" && pwd)
runs=${3:-5}
records=${4:-$root/../shared/data/records}
scratch=$(mktemp -d)
source "$root/bench/vs_common.sh"
trap 'remove_scratch "$scratch"' EXIT

commands="fitwave fitwave-target fitwave-import fitwave-report fitwave-match fitwave-suite"
targets=$(echo $commands)
cmake --build "$build" -j"${JOBS:-2}" --target $targets > /dev/null
if [ -d "$rev" ]; then
  there_build=$(cd "$rev" && pwd)
else
  build_revision "$rev" "$scratch" $targets
  there_build=$scratch/build
fi
exe() {  # build command
  if [ "$2" = fitwave ]; then echo "$1/fitwave"; else echo "$1/tools/$2"; fi
}

# The inputs, made once with this tree's commands: the example, its fitwave
# motion, the code targets and the records as wave files.
inputs=$scratch/inputs
mkdir -p "$inputs"
cp "$root/examples/data_wave.txt" "$root/examples/target_spectrum.txt" "$inputs/"
(cd "$inputs" && "$(exe "$build" fitwave)" --no-wait > /dev/null)
"$(exe "$build" fitwave-target)" asce7 --sds 1.0 --sd1 0.6 --tl 8 -o "$inputs/asce7.txt" > /dev/null
"$(exe "$build" fitwave-target)" ec8 --ag 0.3 --ground C --type 1 -o "$inputs/ec8.txt" > /dev/null
record_list=()
if [ -d "$records" ]; then
  for f in "$records"/*.AT2 "$records"/*.txt; do
    [ -e "$f" ] || continue
    name=$(basename "$f"); name=${name%.*}
    # A K-NET file whose header the importer does not recognise gets --format.
    if "$(exe "$build" fitwave-import)" "$f" -o "$inputs/$name.wave.txt" > /dev/null 2>&1 ||
       "$(exe "$build" fitwave-import)" --format knet "$f" -o "$inputs/$name.wave.txt" > /dev/null 2>&1; then
      record_list+=("$name")
    fi
  done
fi

# One run of a case in a fresh copy of the inputs under DIR; prints its wall time.
one_run() {  # dir build case_function
  local dir=$1 b=$2 t0 t1
  rm -rf "$dir" && mkdir -p "$dir" && cp "$inputs"/*.txt "$dir/"
  t0=$EPOCHREALTIME
  (cd "$dir" && "$3" "$b" > console.txt 2>&1 || true)
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
# What a case wrote, for the comparison: every file but the console text and
# the plots (whose renderer may stamp them).
written() { (cd "$1" && find . -type f ! -name console.txt ! -name '*.png' ! -name '*.svg' | sort); }
compare() {  # label case_function
  local here=$scratch/here there=$scratch/there same="same bytes" f
  : > "$scratch/t-here"; : > "$scratch/t-there"
  for ((r = 0; r < runs; ++r)); do
    one_run "$here" "$build" "$2" >> "$scratch/t-here"
    one_run "$there" "$there_build" "$2" >> "$scratch/t-there"
  done
  if [ "$(written "$here")" != "$(written "$there")" ]; then
    same="OTHER FILES"
  else
    for f in $(written "$here"); do
      cmp -s "$here/$f" "$there/$f" || { same="DIFFERS: ${f#./}"; break; }
    done
  fi
  local a b
  a=$(median < "$scratch/t-here"); b=$(median < "$scratch/t-there")
  printf '%-34s here %8.3f s   there %8.3f s   ratio %5.2f   %s\n' "$1" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" "$same"
}

case_run() { printf '\n' | "$(exe "$1" fitwave)" > /dev/null; }
case_report() { "$(exe "$1" fitwave-report)" --no-plot; }
case_match() { "$(exe "$1" fitwave-match)" example_wave.txt -o matched.txt; }
case_suite() { "$(exe "$1" fitwave-suite)" -n 11 -o suite --jobs 2 --no-plot; }

echo "median of $runs runs each, here: $root, there: $rev"
compare "fitwave (example, whole run)" case_run
compare "fitwave-report (example)" case_report
compare "fitwave-match (example motion)" case_match
for name in "${record_list[@]}"; do
  for target in asce7 ec8; do
    eval "case_rec_${target}() { \"\$(exe \"\$1\" fitwave-match)\" $name.wave.txt --target $target.txt -o matched.txt; }"
    compare "fitwave-match $name $target" "case_rec_$target"
  done
done
compare "fitwave-suite (11 motions, 2 jobs)" case_suite
