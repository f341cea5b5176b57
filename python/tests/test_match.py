"""fitwave.match against fitwave-match on the same start and target."""

import concurrent.futures
import re

import numpy as np
import pytest

import fitwave
from conftest import command_message


@pytest.fixture
def starts(example_run, import_exe, source_dir):
    """Wave files to match: the console program's example motion, and the El
    Centro record (dt 0.02 s, resampled for the target's 0.02 s)."""
    done = import_exe("--dt", "0.02", "--unit", "g", "--count", "1559",
                      source_dir / "examples" / "elcentro_ns_1940.dat", "-o", "elcentro.txt", cwd=example_run)
    assert done.returncode == 0, done.stderr
    return {"example": example_run / "example_wave.txt", "elcentro": example_run / "elcentro.txt"}


def progress_line(i):
    """fitwave-match's line for an iteration."""
    ratios = (f"ratios {i.min_ratio:.3f} ({i.min_period:.4f} s) to {i.max_ratio:.3f} ({i.max_period:.4f} s), "
              f"{i.longest_below} adjacent below, mean {i.mean_ratio:.3f}")
    if i.iteration == 0:
        return f"start x{i.scale:<6.3f} {ratios}"
    return f"iteration {i.iteration:2d}  {ratios}; {i.wavelets} wavelets, step {i.step:g}"


@pytest.mark.parametrize("start", ["example", "elcentro"])
def test_match_is_fitwave_match(start, starts, match_exe):
    run = starts[start].parent
    done = match_exe(starts[start].name, "-o", "matched.txt", cwd=run)
    assert done.returncode == 0, done.stdout + done.stderr
    periods, sa = fitwave.read_target(run / "target_spectrum.txt")
    record = fitwave.read_record(starts[start])
    dt, acc = record.dt, record.acc
    seen = []
    m = fitwave.match(acc, dt, periods, sa, on_iteration=seen.append)

    fitwave.write_wave(run / "python.txt", m, exact_dt=True)
    assert (run / "python.txt").read_bytes() == (run / "matched.txt").read_bytes()
    console = done.stdout.splitlines()
    assert [progress_line(i) for i in seen] == console[:-1]
    assert [vars(i) for i in seen] == [vars(i) for i in m.history]
    resampled = f", resampled {m.upsampling}x to dt {m.dt:g} s" if m.upsampling > 1 else ""
    lowered = (f", {m.peaks_lowered} acceleration cycle{'' if m.peaks_lowered == 1 else 's'} lowered to the "
               "zero-period level" if m.peaks_lowered else "")
    assert console[-1].startswith(
        f"matched.txt: passed after {m.iterations} iterations, scale {m.scale_factor:.3f}{resampled}{lowered}; "
        f"PGA {m.before.pga:.1f} -> ")
    assert m.padded_before == m.padded_after == 0.0
    assert (f"fitwave-match: warning: {m.warning}" in done.stderr) if m.warning else not done.stderr
    assert m.passed and not m.message and [c.name for c in m.checks] == ["band", "floor", "mean"]
    assert all(c.passed for c in m.checks)
    assert [c.title for c in m.checks] == ["Band (nuclear practice)", "Floor (Eurocode 8 style)", "Mean (ASCE 7 style)"]
    assert m.psa.shape == m.start_psa.shape == m.period.shape == m.target.shape
    assert abs(m.final_velocity) <= 0.05 and abs(m.final_displacement) <= 0.5
    assert m.dt * m.upsampling == pytest.approx(dt, rel=1e-12)


def test_refused_start_gives_the_commands_reason(starts, match_exe):
    run = starts["example"].parent
    record = fitwave.read_record(starts["example"])
    dt, acc = record.dt, record.acc
    fitwave.write_wave(run / "still.txt", acc[:300] * 0.0, dt)  # at rest: nothing to shape
    done = match_exe("still.txt", "-o", "matched.txt", cwd=run)
    assert done.returncode == 1 and not (run / "matched.txt").exists()
    periods, sa = fitwave.read_target(run / "target_spectrum.txt")
    with pytest.raises(ValueError) as refused:
        fitwave.match(acc[:300] * 0.0, dt, periods, sa)
    assert str(refused.value) == command_message(done, "fitwave-match")
    assert refused.value.status == 1
    # 3 s against a target to 10 s: padded with zeros, not refused.
    short = fitwave.match(acc[:300], dt, periods, sa)
    assert short.padded_before == short.padded_after > 3.4
    assert (len(short.acc) - 1) * short.dt >= periods[-1] - 1e-9


def test_matches_on_python_threads_report_their_progress(starts):
    # Progress calls take the interpreter back from a match that runs without it.
    periods, sa = fitwave.read_target(starts["example"].parent / "target_spectrum.txt")
    record = fitwave.read_record(starts["example"])
    dt, acc = record.dt, record.acc

    def one(seen):
        return fitwave.match(acc, dt, periods, sa, threads=1, on_iteration=seen.append), seen

    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        runs = list(pool.map(one, ([], [])))
    for m, seen in runs:
        assert [vars(i) for i in seen] == [vars(i) for i in m.history]
        assert np.array_equal(m.acc, runs[0][0].acc)


def test_an_error_in_the_progress_function_stops_the_match(starts):
    periods, sa = fitwave.read_target(starts["example"].parent / "target_spectrum.txt")
    record = fitwave.read_record(starts["example"])
    dt, acc = record.dt, record.acc

    def stop(iteration):
        if iteration.iteration == 1:
            raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        fitwave.match(acc, dt, periods, sa, on_iteration=stop)


@pytest.mark.parametrize("options, message", [
    (dict(tolerance=0.1), "unknown matching option 'tolerance'"),
    (dict(per_decade=2.5), "per_decade must be a whole number"),
    (dict(threads=-1), "threads must not be negative (0: every core)"),
    (dict(on_iteration=3), "on_iteration must be callable"),
    (dict(damping=1.5), "damping = 1.5: that is per cent"),
    (dict(damping=0.5), "damping = 0.5: that is per cent"),
    (dict(free_low=1.2, free_high=1.1), "free"),
])
def test_refused_options(options, message):
    acc = 100 * np.sin(np.arange(3000) * 0.3)
    with pytest.raises(ValueError, match=re.escape(message)):
        fitwave.match(acc, 0.01, [0.1, 1.0], [500.0, 300.0], **options)
