"""fitwave.exact_spectrum, log_periods and measures against fitwave-report,
which computes the same of a finished run; and the arrays they refuse."""

import re

import numpy as np
import pytest

import fitwave


def report_of(run, report_exe, *options):
    done = report_exe("--no-plot", *options, cwd=run)
    assert done.returncode == 0, done.stderr
    return (run / "report.txt").read_text()


def written_motion(run):
    """out_wave.txt as fitwave-report reads it: dt from the last time."""
    rows = np.loadtxt(run / "out_wave.txt", skiprows=1)
    return rows[:, 1].copy(), rows[-1, 0] / len(rows)


def spectra_table(report):
    lines = report.split("T(s)    target   fitwave     exact   ratio", 1)[1].splitlines()[1:]
    return [line for line in lines if line.strip()]


@pytest.mark.parametrize("measure, option", [("psa", "psa"), ("sa", "abs")])
def test_exact_spectrum_is_fitwave_reports(measure, option, example_run, report_exe):
    report = report_of(example_run, report_exe, "--damping", "2", "--measure", option)
    acc, dt = written_motion(example_run)
    periods, _ = fitwave.read_target(example_run / "target_spectrum.txt")
    five = fitwave.exact_spectrum(acc, dt, periods, measure=measure)
    two = fitwave.exact_spectrum(acc, dt, periods, damping=2 / 100.0, measure=measure)
    rows = spectra_table(report)
    assert len(rows) == len(periods)
    for row, t, e5, e2 in zip(rows, periods, five, two):
        assert row.startswith(f"  {t:8.4f}") and row[30:40] == f"{e5:10.3f}" and row.endswith(f"{e2:12.3f}")
    # The report's own periods: log-spaced over the target's range.
    assert f"{len(fitwave.log_periods(periods[0], periods[-1], 100))} periods from" in report


def test_measures_are_fitwave_reports(example_run, report_exe):
    report = report_of(example_run, report_exe)
    acc, dt = written_motion(example_run)
    m = fitwave.measures(acc, dt)
    for line in [f"  PGA                    {m.pga:10.3f} gal   at {m.pga_time:8.3f} s",
                 f"  PGV                    {m.pgv:10.3f} cm/s  at {m.pgv_time:8.3f} s",
                 f"  PGD                    {m.pgd:10.3f} cm    at {m.pgd_time:8.3f} s",
                 f"  Arias intensity        {m.arias:10.4f} m/s",
                 f"  D5-75                  {m.d5_75:10.3f} s     from {m.t5:.3f} to {m.t75:.3f} s",
                 f"  D5-95                  {m.d5_95:10.3f} s     from {m.t5:.3f} to {m.t95:.3f} s"]:
        assert line in report.splitlines()
    # The corrected histories: the peaks are theirs, the end at rest.
    assert m.vel.shape == m.disp.shape == acc.shape
    assert np.max(np.abs(m.vel)) == m.pgv and np.max(np.abs(m.disp)) == m.pgd
    assert m.vel[-1] == m.final_velocity and m.disp[-1] == m.final_displacement


def test_ordinates_of_one_oscillator():
    acc = 200 * np.sin(2 * np.pi * np.arange(2000) * 0.01 / 0.7)
    periods = [0.2, 0.7, 2.0]
    sd = fitwave.exact_spectrum(acc, 0.01, periods, measure="sd")
    sv = fitwave.exact_spectrum(acc, 0.01, periods, measure="sv")
    psa = fitwave.exact_spectrum(acc, 0.01, periods)
    sa = fitwave.exact_spectrum(acc, 0.01, periods, measure="sa")
    w = 2 * np.pi / np.array(periods)
    assert np.allclose(psa, w * w * sd, rtol=1e-12)
    # At resonance the peaks are those of a steady 5 %-damped oscillation.
    assert np.argmax(psa) == 1
    assert sv[1] == pytest.approx(w[1] * sd[1], rel=0.02) and sa[1] == pytest.approx(psa[1], rel=0.02)


# Arrays that are converted: every result equals the float64 contiguous one's.
ACC = 100 * np.sin(np.arange(500) * 0.13)


@pytest.mark.parametrize("acc", [
    list(ACC), ACC.astype(np.float32).astype(np.float64), ACC.astype(">f8"),
    np.repeat(ACC, 2)[::2], np.round(ACC).astype(np.int32),
], ids=["list", "float32 values", "big-endian", "strided", "int32"])
def test_arrays_that_are_converted(acc):
    expected = np.ascontiguousarray(acc, dtype=np.float64)
    assert np.array_equal(fitwave.exact_spectrum(acc, 0.01, [0.1, 1.0]),
                          fitwave.exact_spectrum(expected, 0.01, [0.1, 1.0]))
    assert fitwave.measures(acc, 0.01).pgd == fitwave.measures(expected, 0.01).pgd


@pytest.mark.parametrize("acc, dt, periods, extra, message", [
    (np.ones((2, 50)), 0.01, [1.0], {}, "acc [gal] must be one-dimensional, not 2-D"),
    ([], 0.01, [1.0], {}, "acc [gal] is empty"),
    (["1", "2"], 0.01, [1.0], {}, "acc [gal] must hold real numbers, not <U1"),
    (ACC + 1j, 0.01, [1.0], {}, "acc [gal] must hold real numbers, not complex128"),
    (ACC > 0, 0.01, [1.0], {}, "acc [gal] must hold real numbers, not bool"),
    ([1.0, np.nan], 0.01, [1.0], {}, "acc [gal]: element 1 is nan, not a finite number"),
    ([1.0, -np.inf], 0.01, [1.0], {}, "acc [gal]: element 1 is -inf, not a finite number"),
    ([[1.0], [2.0, 3.0]], 0.01, [1.0], {}, "acc [gal] must be a one-dimensional array of numbers"),
    (ACC, 0.0, [1.0], {}, "dt = 0 s: the sampling interval must be greater than 0 s"),
    (ACC, -0.01, [1.0], {}, "dt = -0.01 s: the sampling interval must be greater than 0 s"),
    (ACC, np.nan, [1.0], {}, "dt = nan s: the sampling interval must be greater than 0 s"),
    (ACC, 0.01, [0.1, 0.0], {}, "periods [s]: element 1 is 0 s, not from 0.001 s to 999 s"),
    (ACC, 0.01, [1000.0], {}, "periods [s]: element 0 is 1000 s, not from 0.001 s to 999 s"),
    (ACC, 0.01, [], {}, "periods [s] is empty"),
    (ACC, 0.01, [1.0], dict(damping=5), "damping = 5: that is per cent; the damping ratio is a fraction of critical (0.05 for 5 %)"),
    (ACC, 0.01, [1.0], dict(damping=0.0), "damping = 0: the damping ratio must be from 0.005 to 0.3, a fraction of critical (0.05 for 5 %)"),
    (ACC, 0.01, [1.0], dict(damping=-0.05), "damping = -0.05: the damping ratio must be from 0.005 to 0.3, a fraction of critical (0.05 for 5 %)"),
    (ACC, 0.01, [1.0], dict(measure="pga"), "measure is psa, sa, sv or sd, not 'pga'"),
])
def test_refused_arguments(acc, dt, periods, extra, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + "$") as refused:
        fitwave.exact_spectrum(acc, dt, periods, **extra)
    assert refused.value.status == 2
    if message.startswith(("acc", "dt")):  # the same checks of the motion in measures
        with pytest.raises(ValueError, match="^" + re.escape(message) + "$"):
            fitwave.measures(acc, dt)


@pytest.mark.parametrize("tmin, tmax, per_decade, message", [
    (1.0, 0.5, 10, "tmin = 1 s, tmax = 0.5 s: the periods need 0.001 s <= tmin < tmax <= 999 s"),
    (0.0, 1.0, 10, "tmin = 0 s, tmax = 1 s: the periods need 0.001 s <= tmin < tmax <= 999 s"),
    (0.1, 1.0, 0, "per_decade = 0: from 1 to 10000 periods a decade"),
])
def test_log_periods_refused(tmin, tmax, per_decade, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + "$"):
        fitwave.log_periods(tmin, tmax, per_decade)
