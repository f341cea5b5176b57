"""Draws the figure of fitwave-suite.

usage: plot_suite.py DATA.json STEM

Reads the data that fitwave-suite wrote and saves STEM.png and STEM.svg: every
motion's exact response spectrum, the suite mean and mean +- one standard
deviation, the target with its tolerance band, and the table of checks.
"""
import json
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "fitwave-suite"  # the same bytes on every run
    import matplotlib.pyplot as plt
    from matplotlib.ticker import FuncFormatter
except ImportError:
    sys.stderr.write(
        "plot_suite.py: matplotlib is not installed for %s; install the Debian "
        "package python3-matplotlib (tools/deps.sh does)\n" % sys.executable)
    sys.exit(2)


def plain_number(x, _pos):
    """Tick labels 0.01, 0.1, 1, 10 rather than powers of ten."""
    return "%g" % x


def draw_spectra(ax, d):
    t, target = d["period"], d["target"]
    low, high = d["band"]
    ax.fill_between(t, [low * s for s in target], [high * s for s in target], color="0.88", linewidth=0,
                    label="band %g-%g %% of the target" % (100 * low, 100 * high))
    made = [m for m in d["motions"] if m["made"]]
    for i, m in enumerate(made):
        ax.plot(t, m["psa"], color="tab:blue" if m["passed"] else "tab:red", linewidth=0.5, alpha=0.55,
                label=("motions (%d)" % len(made)) if i == 0 else None)
    mean, sd = d["mean"], d["sd"]
    low_sd = [m - s for m, s in zip(mean, sd)]
    high_sd = [m + s for m, s in zip(mean, sd)]
    ax.fill_between(t, low_sd, high_sd, color="tab:green", alpha=0.18, linewidth=0)
    ax.plot(t, low_sd, color="darkgreen", linestyle="--", linewidth=0.8, label="mean ± one standard deviation")
    ax.plot(t, high_sd, color="darkgreen", linestyle="--", linewidth=0.8)
    ax.plot(t, mean, color="darkgreen", linewidth=2.0, label="suite mean")
    ax.plot(t, target, color="black", linewidth=1.8, label="target")
    if d["mean_factor"] != 1.0:
        ax.plot(t, [d["mean_factor"] * s for s in target], color="black", linestyle="--", linewidth=0.9,
                label="%g %% of the target" % (100 * d["mean_factor"]))
    sm = d["suite_mean"]
    if sm["from"] > t[0] * 1.0001 or sm["to"] < t[-1] * 0.9999:
        ax.axvspan(sm["from"], sm["to"], color="tab:green", alpha=0.06, linewidth=0,
                   label="range of the suite mean check")
    ax.set_xscale("log")
    ax.set_xlim(t[0], t[-1])
    ax.set_ylim(bottom=0)
    ax.xaxis.set_major_formatter(FuncFormatter(plain_number))
    ax.set_xlabel("period (s)")
    ax.set_ylabel("pseudo-acceleration, %g %% damping (gal)" % d["damping_percent"])
    ax.grid(True, which="major", color="0.75", linewidth=0.6)
    ax.grid(True, which="minor", color="0.9", linewidth=0.4)
    ax.legend(loc="upper right", fontsize=8, framealpha=0.9)
    passed = sum(1 for m in d["motions"] if m["passed"])
    ax.set_title("%s\n%d of %d motions pass; the suite mean %s; largest correlation %.3f"
                 % (d["phases"], passed, len(d["motions"]), "passes" if sm["pass"] else "FAILS",
                    d["max_correlation"]), fontsize=9)


def draw_table(ax, d):
    ax.axis("off")
    rows = []
    colours = []
    for m in d["motions"]:
        checks = m["checks"]
        verdicts = ["pass" if checks.get(k) else ("FAIL" if k in checks else "-") for k in ("band", "floor", "mean")]
        rows.append([str(m["number"]), m["source"][-28:], "%.1f" % m["pga"] if m["made"] else "-",
                     "%.1f" % m["d5_95"] if m["made"] else "-", "%.3f" % m["scale"] if m["made"] else "-",
                     str(m["iterations"])] + verdicts + ["passed" if m["passed"] else "FAILED"])
        colours.append(["white"] * 9 + ["#d8f0d8" if m["passed"] else "#f6d0d0"])
    table = ax.table(cellText=rows, colLabels=["no", "source", "PGA (gal)", "D5-95 (s)", "scale", "iterations",
                                               "band", "floor", "mean", "verdict"],
                     cellColours=colours, loc="upper center", cellLoc="center")
    table.auto_set_font_size(False)
    table.set_fontsize(7.5)
    table.scale(1.0, 1.15)
    sm = d["suite_mean"]
    pair = d["max_pair"]
    ax.set_title("Checks of each motion: band 90-130 %%, floor 90 %%, mean ratio at least 1 (exact spectrum)\n"
                 "Suite: the mean %s from %g to %g s (lowest %.3f times the target, at %.4g s; limit %g); "
                 "largest correlation %.3f, motions %d and %d%s"
                 % ("passes" if sm["pass"] else "FAILS", sm["from"], sm["to"], sm["min_ratio"],
                    sm["min_period"], d["mean_factor"], d["max_correlation"], pair[0], pair[1],
                    " (above %g)" % d["correlation_limit"] if d["max_correlation"] > d["correlation_limit"] else ""),
                 fontsize=8.5)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: plot_suite.py DATA.json STEM\n")
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        d = json.load(f)
    rows = len(d["motions"])
    fig = plt.figure(figsize=(11, 7.5 + 0.2 * rows))
    grid = fig.add_gridspec(2, 1, height_ratios=[5.5, 1.2 + 0.2 * rows])
    draw_spectra(fig.add_subplot(grid[0]), d)
    draw_table(fig.add_subplot(grid[1]), d)
    fig.suptitle("Suite of %d matched motions for %s: %s" % (rows, d["target_file"], d["title"]), fontsize=10)
    fig.tight_layout()
    for ext in ("png", "svg"):
        fig.savefig("%s.%s" % (sys.argv[2], ext), dpi=110, metadata={"Date": None} if ext == "svg" else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
