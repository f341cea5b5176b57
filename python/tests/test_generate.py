"""fitwave.generate against the console program run on the same inputs."""

import concurrent.futures
import shutil
import warnings

import numpy as np
import pytest

import fitwave

# (phase mode, itmax, recorded wave file or None)
RUNS = [(0, 3, None), (1, 2, None), (2, 3, "golden")]


def control_file(mode, itmax, record):
    lines = [f"python check, mode {mode}", str(mode), "0.05", str(itmax), "wave.txt"]
    if record:
        lines.append("record.txt")
    return "\n".join(lines) + "\n"


@pytest.fixture
def console_run(tmp_path, source_dir, fitwave_exe):
    """Runs the console program on the example target: (directory, stdout)."""

    def run(mode, itmax, record):
        shutil.copy(source_dir / "examples" / "target_spectrum.txt", tmp_path)
        if record:
            shutil.copy(source_dir / "tests/golden/cases/mode2-record4000/input/record.txt", tmp_path)
        (tmp_path / "data_wave.txt").write_text(control_file(mode, itmax, record))
        done = fitwave_exe(cwd=tmp_path, stdin="\n")
        assert done.returncode == 0, done.stderr
        return tmp_path, done.stdout

    return run


def spectrum_rows(m):
    columns = (m.frequency, m.period, m.phase, m.fourier, m.sv, m.target_sv, m.sa, m.target_sa)
    return ["".join(f"{v:12.4f}" for v in row) for row in zip(*columns)]


@pytest.mark.parametrize("mode, itmax, record", RUNS)
def test_generate_is_the_console_run(mode, itmax, record, console_run):
    directory, console = console_run(mode, itmax, record)
    periods, sa = fitwave.read_target(directory / "target_spectrum.txt")
    recorded = None
    if record:
        recorded = fitwave.read_record(directory / "record.txt")  # a Motion, as generate takes it
    m = fitwave.generate(periods, sa, mode=mode, itmax=itmax, record=recorded)

    # The wave file written from Python is the console program's, byte for byte.
    fitwave.write_wave(directory / "python_wave.txt", m)
    assert (directory / "python_wave.txt").read_bytes() == (directory / "wave.txt").read_bytes()
    assert m.acc.dtype == np.float64 and m.acc.flags.c_contiguous
    # dt is the decimal the wave file says, not single precision's 0.009999999776482582.
    assert m.dt == (recorded.dt if record else 0.01)
    # So are the spectra of out_spectrum.txt, the pass count and the peak.
    written = (directory / "out_spectrum.txt").read_text().splitlines()[1:]
    assert spectrum_rows(m) == [row.rstrip("\r") for row in written]
    assert m.iterations == console.count("iteration no.=") == len(m.fit_error)
    assert f"maximum acc. = {m.peak_acc:9.2f}" in console


def test_seeds(source_dir):
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    own = fitwave.generate(periods, sa, itmax=1)
    assert np.array_equal(own.acc, fitwave.generate(periods, sa, itmax=1, seed=1).acc)
    other = fitwave.generate(periods, sa, itmax=1, seed=7)
    assert not np.array_equal(own.acc, other.acc)
    # A seed of its own is a stream of its own, the same in every call and on any thread count.
    again = fitwave.generate(periods, sa, itmax=1, seed=7, threads=1)
    assert np.array_equal(other.acc, again.acc)


def test_runs_side_by_side_on_python_threads(source_dir):
    # The interpreter is free while a run computes: runs on Python threads
    # overlap, and each gives what it gives alone.
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    alone = [fitwave.generate(periods, sa, itmax=2, seed=s, threads=1).acc for s in range(1, 5)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda s: fitwave.generate(periods, sa, itmax=2, seed=s, threads=1).acc,
                                 range(1, 5)))
    assert all(np.array_equal(a, b) for a, b in zip(alone, together))


def test_floating_point_mode_of_the_interpreter_is_left_alone(source_dir):
    # The engine flushes subnormals to zero while it runs; Python's own
    # arithmetic afterwards must still see them.
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    fitwave.generate(periods, sa, itmax=1, threads=1)
    tiny = np.nextafter(0.0, 1.0)
    assert tiny * 2.0 > 0.0 and np.float64(1e-310) / 10.0 > 0.0


def test_warnings_are_python_warnings():
    # A record longer than fitwave's transform is fitted in its first 8192
    # samples only: fitwave runs on and warns.
    record = fitwave.Motion(np.sin(np.arange(9000) * 0.3), 0.01)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        m = fitwave.generate([0.1, 0.5, 1.0], [300.0, 200.0, 100.0], itmax=1, record=record)
    assert m.warnings and [str(w.message) for w in caught] == m.warnings


def test_refused_runs_give_the_console_programs_message(tmp_path, source_dir, fitwave_exe):
    shutil.copy(source_dir / "examples" / "target_spectrum.txt", tmp_path)
    (tmp_path / "data_wave.txt").write_text(control_file(3, 1, None))
    done = fitwave_exe(cwd=tmp_path, stdin="\n")
    assert done.returncode == 1
    periods, sa = fitwave.read_target(tmp_path / "target_spectrum.txt")
    with pytest.raises(ValueError) as refused:
        fitwave.generate(periods, sa, mode=3)
    # The same reason in the same words; the console line names the control
    # file's idphs, the function its mode argument.
    reason = done.stderr.strip().split("idphs = 3 ", 1)[1].split(", unit 1, file")[0]
    assert str(refused.value) == "mode = 3 " + reason and refused.value.status == 1


@pytest.mark.parametrize("arguments, message", [
    (dict(mode=2), "record"),  # mode 2 needs a record
    (dict(mode=0, record=np.ones(100), dt=0.01), "a record gives the phases of mode 2 only"),
    (dict(record=np.ones(100)), "a record given as an array needs its dt"),
    (dict(record=np.ones(100), dt=0.0), "the sampling interval must be greater than 0 s"),
    (dict(record=[1.0, np.nan], dt=0.01), "record \\[gal\\]: element 1 is nan"),
    (dict(dt=0.01), "dt is the sampling interval of a record; give it with the record"),
    (dict(seed=-1), "seed must not be negative"),
    (dict(threads=-1), "threads must not be negative"),
])
def test_refused_arguments(arguments, message, source_dir):
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    with pytest.raises(ValueError, match=message):
        fitwave.generate(periods, sa, itmax=1, **arguments)


def test_refused_targets():
    with pytest.raises(ValueError, match="periods and sa differ in length: 3 and 2"):
        fitwave.generate([0.1, 0.2, 0.3], [1.0, 2.0])
    with pytest.raises(ValueError, match="sa \\[gal\\] must be one-dimensional, not 2-D"):
        fitwave.generate([0.1, 0.2], [[1.0, 2.0]])


# Targets as people slip with them: each entry point that takes a target
# (generate, match, suite) refuses or warns alike.
ROWS = ([0.02, 0.2, 1.0, 10.0], [490.3, 1200.0, 600.0, 60.0])


@pytest.mark.parametrize("periods, sa, message", [
    (ROWS[0][::-1], ROWS[1][::-1], "periods \\[s\\] decrease, from 10 to 0.02 s: give the target from its shortest"),
    (ROWS[1], ROWS[0], "periods and sa look swapped"),
    ([0.02, 0.2, 0.2, 10.0], ROWS[1], "element 2 \\(0.2 s\\) does not follow element 1"),
    (ROWS[0], [490.3, -1200.0, 600.0, 60.0], "sa \\[gal\\]: element 1 is -1200 gal"),
    ([0.0, 0.2, 1.0, 10.0], ROWS[1], "periods \\[s\\]: element 0 is 0 s"),
])
def test_slipped_targets_are_refused(periods, sa, message):
    for call in (lambda: fitwave.generate(periods, sa, itmax=1),
                 lambda: fitwave.match(np.sin(np.arange(3000) * 0.3), 0.01, periods, sa),
                 lambda: fitwave.suite(periods, sa, 1)):
        with pytest.raises(ValueError, match=message):
            call()


def test_a_target_in_g_is_warned_of_as_fitwave_report_does():
    with pytest.warns(UserWarning, match="largest Sa is 1.224 gal, below 5 gal: the table looks like it is in g"):
        fitwave.generate(ROWS[0], np.array(ROWS[1]) / 980.665, itmax=1)


def test_a_record_is_a_motion_not_a_pair(source_dir):
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    record = fitwave.read_record(source_dir / "tests/golden/cases/mode2-record4000/input/record.txt")
    assert isinstance(record, fitwave.Motion) and record.acc.ndim == 1 and record.dt > 0
    for pair in ((record.dt, record.acc), (record.acc, record.dt)):
        with pytest.raises(ValueError, match="record is a pair of dt and samples; give a Motion"):
            fitwave.generate(periods, sa, record=pair, itmax=1)


def test_length_and_strong_motion_duration(source_dir):
    periods, sa = fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")
    m = fitwave.generate(periods, sa, itmax=3, length=30, d5_95=12)
    assert len(m.acc) == 3000 and m.dt == 0.01
    assert fitwave.measures(m.acc, m.dt).d5_95 == pytest.approx(12, rel=0.1)
    longer = fitwave.generate(periods, sa, itmax=3, length=30, strong_duration=15)
    assert fitwave.measures(longer.acc, longer.dt).d5_95 > fitwave.measures(m.acc, m.dt).d5_95
    with pytest.raises(ValueError, match="a D5-95 of 50 s cannot be aimed at in a 30 s motion"):
        fitwave.generate(periods, sa, length=30, d5_95=50)
    with pytest.raises(ValueError, match="mode 2 keeps the record's"):
        fitwave.generate(periods, sa, record=fitwave.Motion(np.ones(3000), 0.01), length=30)
