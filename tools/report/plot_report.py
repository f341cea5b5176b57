"""Draws the figures of fitwave-report.

usage: plot_report.py DATA.json STEM

Reads the data that fitwave-report wrote and saves STEM.png and STEM.svg: the
response spectra against the target with its tolerance band, the acceleration
with its envelope, the velocity and the displacement against time, and the
Fourier amplitude spectrum.
"""
import json
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.ticker import FuncFormatter
except ImportError:
    sys.stderr.write(
        "plot_report.py: matplotlib is not installed for %s; install the Debian "
        "package python3-matplotlib (tools/deps.sh does)\n" % sys.executable)
    sys.exit(2)


def plain_number(x, _pos):
    """Tick labels 0.01, 0.1, 1, 10 rather than powers of ten."""
    return "%g" % x


def nonempty(values):
    return values is not None and len(values) > 0


def draw_spectra(ax, d):
    tp, ts = d["target_period"], d["target_sa"]
    low, high = d["band"]
    ax.fill_between(tp, [low * s for s in ts], [high * s for s in ts], color="0.88",
                    label="tolerance band %g-%g %%" % (100 * low, 100 * high), linewidth=0)
    ax.plot(tp, ts, color="black", linewidth=2.2, label="target")
    ax.plot(d["fitwave_period"], d["fitwave_sa"], color="tab:blue", linewidth=0.9,
            label="fitwave (abs. acceleration, 5 %)")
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
    return ax.get_legend_handles_labels()


def draw_history(ax, t, y, label, unit, color, peak, peak_time):
    ax.plot(t, y, color=color, linewidth=0.6)
    ax.axhline(0.0, color="0.5", linewidth=0.5)
    ax.plot([peak_time], [y[int(round(peak_time / (t[1] - t[0])))]], "o", color="black",
            markersize=3.5)
    ax.margins(x=0.0, y=0.18)
    ax.set_ylabel("%s (%s)" % (label, unit))
    ax.grid(True, color="0.85", linewidth=0.5)
    ax.text(0.995, 0.93, "peak %.2f %s at %.2f s" % (peak, unit, peak_time),
            transform=ax.transAxes, ha="right", va="top", fontsize=8,
            bbox=dict(facecolor="white", edgecolor="0.7", linewidth=0.5, pad=2))


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: plot_report.py DATA.json STEM\n")
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        d = json.load(f)
    stem = sys.argv[2]
    m = d["measures"]
    dt = d["dt"]
    t = [k * dt for k in range(len(d["acc"]))]

    plt.rcParams.update({"font.size": 9, "svg.hashsalt": "fitwave-report"})
    fig = plt.figure(figsize=(8.27, 11.69))
    # The spectra's legend has a strip of its own under them, where it hides no curve.
    grid = fig.add_gridspec(6, 1, height_ratios=[3.2, 0.3, 1.3, 1.3, 1.3, 1.9], hspace=0.62,
                            left=0.1, right=0.97, top=0.94, bottom=0.05)
    fig.suptitle(d["title"], fontsize=10)

    handles, labels = draw_spectra(fig.add_subplot(grid[0]), d)
    ax_legend = fig.add_subplot(grid[1])
    ax_legend.axis("off")
    ax_legend.legend(handles, labels, loc="center", ncol=3, fontsize=8, frameon=False)

    ax_a = fig.add_subplot(grid[2])
    envelope = nonempty(d["envelope"])
    if envelope:
        env = d["envelope"]
        ax_a.plot(t, env, color="tab:gray", linestyle="--", linewidth=0.8)
        ax_a.plot(t, [-e for e in env], color="tab:gray", linestyle="--", linewidth=0.8)
    ax_a.axvspan(m["t5"], m["t95"], color="tab:green", alpha=0.08, linewidth=0)
    draw_history(ax_a, t, d["acc"], "acceleration", "gal", "tab:red", m["pga"], m["pga_time"])
    ax_v = fig.add_subplot(grid[3], sharex=ax_a)
    draw_history(ax_v, t, d["vel"], "velocity", "cm/s", "tab:blue", m["pgv"], m["pgv_time"])
    ax_d = fig.add_subplot(grid[4], sharex=ax_a)
    draw_history(ax_d, t, d["disp"], "displacement", "cm", "tab:purple", m["pgd"], m["pgd_time"])
    ax_d.set_xlabel("time (s)")
    ax_a.set_xlim(0.0, t[-1])
    ax_a.set_title("Acceleration%s; shaded: 5-95 %% of the Arias intensity %.3f m/s "
                   "(D5-95 = %.2f s)" % (" with its envelope (dashed)" if envelope else "",
                                          m["arias"], m["t95"] - m["t5"]), fontsize=9)
    ax_v.set_title("Velocity and displacement after baseline correction", fontsize=9)

    ax_f = fig.add_subplot(grid[5])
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
    ax_f.set_title("Fourier amplitude spectrum of the acceleration", fontsize=9)

    fig.savefig(stem + ".png", dpi=150, metadata={"Software": None})
    fig.savefig(stem + ".svg", metadata={"Date": None})
    return 0


if __name__ == "__main__":
    sys.exit(main())
