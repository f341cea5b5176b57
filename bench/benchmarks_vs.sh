#!/usr/bin/env bash
# The benchmarks of this tree beside those of another revision: the matching
# per motion (match_bench), the response spectrum and the run's last stages
# (response_bench), and fitwave-report on the bundled example's run. The two
# builds run alternately, ROUNDS times each, so that a busy machine slows both
# alike; printed are the medians of every repetition, before and after, and
# their ratio (after / before: below 1 is faster). On one thread the CPU time
# is the steadier figure on a shared machine; on every core, the wall time.
# usage: bench/benchmarks_vs.sh REV [BUILD_DIR [ROUNDS]]   (default build, 3 rounds)
#   e.g. bench/benchmarks_vs.sh HEAD~3
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rev=${1:?usage: bench/benchmarks_vs.sh REV [BUILD_DIR [ROUNDS]]}
build=$(cd "$root" && mkdir -p "${2:-build}" && cd "${2:-build}" && pwd)
rounds=${3:-3}
scratch=$(mktemp -d)
source "$root/bench/vs_common.sh"
trap 'remove_scratch "$scratch"' EXIT

targets=(fitwave fitwave-report match_bench response_bench)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j"${JOBS:-2}" --target "${targets[@]}" > /dev/null
build_revision "$rev" "$scratch" "${targets[@]}"

# The example's run, for the report to read.
mkdir -p "$scratch/run"
cp "$root/examples/data_wave.txt" "$root/examples/target_spectrum.txt" "$scratch/run/"
(cd "$scratch/run" && printf '\n' | "$build/fitwave" > console.txt)
for side in after before; do cp -r "$scratch/run" "$scratch/report-$side"; done

for ((r = 1; r <= rounds; ++r)); do
  for side in before after; do
    b=$build
    [ "$side" = before ] && b=$scratch/build
    "$b/bench/match_bench" --benchmark_filter='match_motion|exact_spectrum_kernel' --benchmark_repetitions=3 \
      --benchmark_out="$scratch/match-$side-$r.json" --benchmark_out_format=json > /dev/null 2>&1
    "$b/bench/response_bench" --benchmark_filter='BM_response|BM_run_stage' --benchmark_repetitions=3 \
      --benchmark_out="$scratch/response-$side-$r.json" --benchmark_out_format=json > /dev/null 2>&1
    for ((k = 0; k < 3; ++k)); do
      t0=$EPOCHREALTIME
      (cd "$scratch/report-$side" && "$b/tools/fitwave-report" --no-plot > /dev/null)
      t1=$EPOCHREALTIME
      awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }' >> "$scratch/report-$side.times"
    done
  done
done

echo "this tree against $rev, $rounds rounds"
/usr/bin/python3 - "$scratch" <<'PY'
import glob, json, statistics, sys
scratch = sys.argv[1]
for bench in ("match", "response"):
    runs = {}
    for side in ("before", "after"):
        for f in glob.glob(f"{scratch}/{bench}-{side}-*.json"):
            for b in json.load(open(f))["benchmarks"]:
                if b.get("run_type") == "aggregate":
                    continue
                r = runs.setdefault(b["name"], {"unit": b["time_unit"], "label": b.get("label", "")})
                r.setdefault(side, []).append((b["real_time"], b["cpu_time"]))
    print(f"\n{bench}_bench, medians: wall before -> after, ratio | CPU before -> after, ratio")
    for name, r in runs.items():
        if "before" not in r or "after" not in r:
            continue
        w0, w1 = (statistics.median(x[0] for x in r[s]) for s in ("before", "after"))
        c0, c1 = (statistics.median(x[1] for x in r[s]) for s in ("before", "after"))
        u = r["unit"]
        print(f"  {name:<46} {w0:9.2f} -> {w1:9.2f} {u} {w1 / w0:5.2f} | {c0:9.2f} -> {c1:9.2f} {u} {c1 / c0:5.2f}  {r['label']}")
t = {s: statistics.median(float(x) for x in open(f"{scratch}/report-{s}.times")) for s in ("before", "after")}
print(f"\nfitwave-report --no-plot on the example's run (median wall time): "
      f"{t['before']:.4f} s -> {t['after']:.4f} s, ratio {t['after'] / t['before']:.2f}")
PY
cmp -s "$scratch/report-before/report.txt" "$scratch/report-after/report.txt" &&
  echo "report.txt the same" || echo "report.txt DIFFERS"
