"""Draws the figures of fitwave-report.

usage: plot_report.py DATA.json STEM

Reads the data that fitwave-report wrote and saves STEM.png and STEM.svg: the
response spectra against the target with its tolerance band, the acceleration
with its envelope, the velocity and the displacement against time, the Fourier
amplitude spectrum and the Husid curve; a matched motion's start beside the
motion where one is given.
"""
import json
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import numpy as np
    from matplotlib.ticker import FuncFormatter
except ImportError:
    sys.stderr.write(
        "plot_report.py: matplotlib or numpy is not installed for %s; install the Debian "
        "packages python3-matplotlib and python3-numpy (tools/deps.sh does)\n" % sys.executable)
    sys.exit(2)

START_COLOR = "0.55"


def plain_number(x, _pos):
    """Tick labels 0.01, 0.1, 1, 10 rather than powers of ten."""
    return "%g" % x


def nonempty(values):
    return values is not None and len(values) > 0


def times(dt, n):
    return np.arange(n) * dt


def husid(acc, dt):
    """Running integral of a^2 by the trapezoid rule, as fitwave-report measures
    the Arias intensity, over its total."""
    a2 = np.asarray(acc, dtype=float) ** 2
    h = np.concatenate(([0.0], np.cumsum(0.5 * dt * (a2[1:] + a2[:-1]))))
    return h / h[-1] if h[-1] > 0.0 else h


def draw_spectra(ax, d):
    tp, ts = d["target_period"], d["target_sa"]
    low, high = d["band"]
    ax.fill_between(tp, [low * s for s in ts], [high * s for s in ts], color="0.88",
                    label="tolerance band %g-%g %%" % (100 * low, 100 * high), linewidth=0)
    shortest = d["shortest_represented"]
    if shortest > tp[0]:
        ax.axvspan(tp[0], min(shortest, tp[-1]), facecolor="none", edgecolor="0.6", hatch="////",
                   linewidth=0, zorder=0.5,
                   label="T < 2 dt = %.4g s: not represented by the motion, not checked" % shortest)
    ax.plot(tp, ts, color="black", linewidth=2.2, label="target (%s)" % d["target_file"])
    if nonempty(d["fitwave_period"]):
        ax.plot(d["fitwave_period"], d["fitwave_sa"], color="tab:blue", linewidth=0.9,
                label="fitwave's own (abs. acceleration, 5 %)")
    start = d["start"]
    if start:
        ax.plot(d["period"], start["exact"], color=START_COLOR, linewidth=1.0,
                label="start, exact, %g %% damping" % d["damping"][0])
    styles = ["-", "--", ":", "-."]
    for i, (damping, sa) in enumerate(zip(d["damping"], d["exact"])):
        ax.plot(d["period"], sa, color="tab:red" if i == 0 else "tab:orange",
                linestyle=styles[min(i, len(styles) - 1)] if i else "-",
                linewidth=1.4 if i == 0 else 1.0,
                label="exact, %g %% damping" % damping)
    ax.set_xscale("log")
    ax.set_xlim(tp[0], tp[-1])
    ax.set_ylim(bottom=0)
    ax.xaxis.set_major_formatter(FuncFormatter(plain_number))
    ax.set_xlabel("period (s)")
    ax.set_ylabel("%s (gal)" % d["ordinate"])
    ax.grid(True, which="major", color="0.75", linewidth=0.6)
    ax.grid(True, which="minor", color="0.9", linewidth=0.4)
    verdict = ",  ".join("%s %s (%g-%g s)" % (c["name"], "pass" if c["pass"] else "FAIL",
                                              c["from"], c["to"]) for c in d["checks"])
    ax.set_title("Response spectra  —  checks: " + verdict, fontsize=9)
    # Under the axes, where it hides no curve; the layout leaves it just the room it takes.
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=2, fontsize=8, frameon=False)


def peak_text(value, unit, when):
    return "peak %.2f %s at %.2f s" % (value, unit, when)


def draw_history(ax, t, y, label, unit, color, peak, peak_time, title):
    """A time history with its peak marked; the peak's label stands above the
    axes, so that it never hides the trace."""
    ax.plot(t, y, color=color, linewidth=0.6)
    ax.axhline(0.0, color="0.5", linewidth=0.5)
    ax.plot([peak_time], [peak], "o", color="black", markersize=3.5)
    ax.margins(x=0.0, y=0.08)
    ax.set_ylabel("%s (%s)" % (label, unit))
    ax.grid(True, color="0.85", linewidth=0.5)
    ax.set_title(title, loc="left", fontsize=9)
    ax.set_title(peak_text(peak, unit, peak_time), loc="right", fontsize=8)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: plot_report.py DATA.json STEM\n")
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        d = json.load(f)
    stem = sys.argv[2]
    m = d["measures"]
    dt = d["dt"]
    t = times(dt, len(d["acc"]))
    start = d["start"]

    plt.rcParams.update({"font.size": 9, "svg.hashsalt": "fitwave-report"})
    fig = plt.figure(figsize=(8.27, 11.69), layout="constrained")
    grid = fig.add_gridspec(5, 2, height_ratios=[3.4, 1.25, 1.25, 1.25, 1.9])
    title = d["page_title"]
    if d["page_subtitle"]:
        title += "\n" + d["page_subtitle"]
    fig.suptitle(title, fontsize=10)

    draw_spectra(fig.add_subplot(grid[0, :]), d)

    ax_a = fig.add_subplot(grid[1, :])
    envelope = nonempty(d["envelope"])
    if start:
        ax_a.plot(times(start["dt"], len(start["acc"])), start["acc"], color=START_COLOR, linewidth=0.5)
    if envelope:
        env = np.asarray(d["envelope"])
        ax_a.plot(t, env, color="tab:gray", linestyle="--", linewidth=0.8)
        ax_a.plot(t, -env, color="tab:gray", linestyle="--", linewidth=0.8)
    ax_a.axvspan(m["t5"], m["t95"], color="tab:green", alpha=0.08, linewidth=0)
    parts = ["Acceleration"]
    if envelope:
        parts.append("envelope dashed")
    if start:
        parts.append("start grey")
    parts.append("shaded: 5-95 %% of the Arias intensity %.3f m/s" % m["arias"])
    draw_history(ax_a, t, d["acc"], "acceleration", "gal", "tab:red", m["pga"], m["pga_time"],
                 "; ".join(parts))
    if start:
        s = start["measures"]
        ax_a.set_title(peak_text(m["pga"], "gal", m["pga_time"]) + "\nstart: " +
                       peak_text(s["pga"], "gal", s["pga_time"]), loc="right", fontsize=8)
    ax_v = fig.add_subplot(grid[2, :], sharex=ax_a)
    draw_history(ax_v, t, d["vel"], "velocity", "cm/s", "tab:blue", m["pgv"], m["pgv_time"],
                 "Velocity after baseline correction")
    ax_d = fig.add_subplot(grid[3, :], sharex=ax_a)
    draw_history(ax_d, t, d["disp"], "displacement", "cm", "tab:purple", m["pgd"], m["pgd_time"],
                 "Displacement after baseline correction")
    ax_d.set_xlabel("time (s)")
    end = t[-1]
    if start:
        end = max(end, (len(start["acc"]) - 1) * start["dt"])
    ax_a.set_xlim(0.0, end)

    ax_f = fig.add_subplot(grid[4, 0])
    freq, amp = d["freq"], d["fourier"]
    ax_f.plot(freq, amp, color="tab:red", linewidth=0.6)
    ax_f.set_xscale("log")
    ax_f.set_yscale("log")
    positive = [a for a in amp if a > 0.0]
    if positive:
        top = max(positive)
        ax_f.set_ylim(top * 1e-4, top * 2.0)
    ax_f.set_xlim(max(freq[0], 0.05), freq[-1])
    ax_f.xaxis.set_major_formatter(FuncFormatter(plain_number))
    ax_f.set_xlabel("frequency (Hz)")
    ax_f.set_ylabel("Fourier amplitude (cm/s)")
    ax_f.grid(True, which="major", color="0.75", linewidth=0.6)
    ax_f.grid(True, which="minor", color="0.9", linewidth=0.4)
    ax_f.set_title("Fourier amplitude of the acceleration", fontsize=9)

    ax_h = fig.add_subplot(grid[4, 1])
    if start:
        ax_h.plot(times(start["dt"], len(start["acc"])), husid(start["acc"], start["dt"]),
                  color=START_COLOR, linewidth=1.0, label="start")
    ax_h.plot(t, husid(d["acc"], dt), color="tab:red", linewidth=1.0, label="motion")
    for level in (0.05, 0.75, 0.95):
        ax_h.axhline(level, color="0.6", linewidth=0.5, linestyle=":")
    ax_h.set_xlim(0.0, end)
    ax_h.set_ylim(0.0, 1.02)
    ax_h.set_xlabel("time (s)")
    ax_h.set_ylabel("share of the Arias intensity")
    ax_h.grid(True, color="0.85", linewidth=0.5)
    durations = "D5-95 = %.2f s" % (m["t95"] - m["t5"])
    if start:
        s = start["measures"]
        durations = "D5-95: motion %.2f s, start %.2f s" % (m["t95"] - m["t5"], s["t95"] - s["t5"])
    ax_h.set_title("Husid curve%s (%s)" % ("s" if start else "", durations), fontsize=9)
    if start:
        ax_h.legend(loc="lower right", fontsize=8)

    fig.savefig(stem + ".png", dpi=150, metadata={"Software": None})
    fig.savefig(stem + ".svg", metadata={"Date": None})
    return 0


if __name__ == "__main__":
    sys.exit(main())
