"""fitwave.suite: on local threads as fitwave-suite makes it, and on a Dask
cluster of two worker processes with the same bits."""

import logging
import os
import pathlib

import numpy as np
import pytest

import fitwave


@pytest.fixture(scope="module")
def target(source_dir):
    return fitwave.read_target(source_dir / "examples" / "target_spectrum.txt")


def assert_same_suites(a, b):
    """Every figure of every motion and of the suite, to the bit."""
    assert len(a) == len(b)
    for m, n in zip(a, b):
        assert m.acc.tobytes() == n.acc.tobytes() and m.dt == n.dt
        assert m.psa.tobytes() == n.psa.tobytes()
        for name in ("index", "seed", "made", "passed", "generation_passes", "iterations", "scale_factor",
                     "failure"):
            assert getattr(m, name) == getattr(n, name), name
        assert vars(m.measures) == vars(n.measures)
        assert [vars(c) for c in m.checks] == [vars(c) for c in n.checks]
    for name in ("period", "target", "mean", "sd", "correlation"):
        assert getattr(a, name).tobytes() == getattr(b, name).tobytes(), name
    assert vars(a.mean_check) == vars(b.mean_check)
    assert (a.max_correlation, a.max_pair, a.passed) == (b.max_correlation, b.max_pair, b.passed)


def test_suite_is_fitwave_suites(target, tmp_path, source_dir, suite_exe):
    done = suite_exe("--target", source_dir / "examples" / "target_spectrum.txt", "-n", "3", "--itmax", "3",
                        "--seed", "5", "--jobs", "2", "--no-plot", "-o", tmp_path / "suite", cwd=tmp_path)
    assert done.returncode in (0, 1), done.stderr
    s = fitwave.suite(*target, 3, itmax=3, seed=5)
    assert [m.seed for m in s] == [5, 6, 7] and s.correlation.shape == (3, 3)
    for m in s:
        fitwave.write_wave(tmp_path / "python.txt", m, exact_dt=True)
        written = tmp_path / "suite" / f"motion_{m.index + 1:02d}.wave.txt"
        assert (tmp_path / "python.txt").read_bytes() == written.read_bytes()
    assert (done.returncode == 0) == s.passed


def test_threads_do_not_change_a_bit(target):
    assert_same_suites(fitwave.suite(*target, 4, itmax=2, threads=1), fitwave.suite(*target, 4, itmax=2, threads=2))


def test_a_suite_of_records(target, source_dir):
    record = fitwave.read_record(source_dir / "examples" / "elcentro_ns_1940.dat", dt=0.02, unit="g", count=1559)
    dt, acc = record.dt, record.acc
    short = fitwave.Motion(acc[:300], dt)  # 6 s, shorter than the target's 10 s
    with pytest.raises(ValueError, match="record 2 lasts 5.98 s, but the target reaches 10 s") as refused:
        fitwave.suite(*target, records=[record, short])
    assert refused.value.status == 1
    # The record itself, whole: matched, not generated from its phases.
    s = fitwave.suite(*target, records=[record], itmax=2)
    assert len(s) == 1 and s[0].seed == 0 and s[0].made and s[0].generation_passes == 0
    assert (len(s[0].acc) - 1) * s[0].dt == pytest.approx((len(acc) - 1) * dt) and s[0].warnings == []
    phases = fitwave.suite(*target, records=[record], record_phases=True, itmax=2)
    assert phases[0].generation_passes > 0 and not np.array_equal(phases[0].acc, s[0].acc)


@pytest.mark.parametrize("arguments, message", [
    (dict(n=0), "a suite needs at least 1 motion, not 0"),
    (dict(mode=2), "random phases come in mode 0 \\(60 s\\) or 1 \\(120 s\\), not 2"),
    (dict(t1=-1.0), "t1 -1 s is not above 0 s"),
    (dict(records=[]), "records is empty"),
    (dict(record_phases=True), "record_phases takes the phases of records: give records"),
    (dict(records=[np.ones(10)]), "records\\[0\\] is not a Motion"),
    (dict(records=[(0.02, np.ones(600))]), "records\\[0\\] is a pair of dt and samples; give a Motion"),
    (dict(matching=dict(tolerance=0.1)), "unknown matching option 'tolerance'"),
    (dict(matching=dict(damping=5)), "damping = 5: that is per cent"),
    (dict(seed=-2), "seed must not be negative"),
])
def test_refused_plans(target, arguments, message):
    with pytest.raises(ValueError, match=message):
        fitwave.suite(*target, **arguments)


@pytest.fixture
def dask_client(tmp_path):
    distributed = pytest.importorskip("distributed")
    # The workers are new interpreters: they find the module where this one did.
    package_root = str(pathlib.Path(fitwave.__file__).parent.parent)
    path = os.environ.get("PYTHONPATH", "")
    if package_root not in path.split(os.pathsep):
        os.environ["PYTHONPATH"] = os.pathsep.join(p for p in (package_root, path) if p)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  local_directory=str(tmp_path), silence_logs=logging.ERROR) as cluster, \
            distributed.Client(cluster) as client:
        yield client


@pytest.mark.filterwarnings("ignore::DeprecationWarning:tornado")
def test_a_suite_on_a_local_cluster_is_the_local_run(target, dask_client):
    local = fitwave.suite(*target, 20, itmax=3, seed=11, threads=2)
    distributed = fitwave.suite(*target, 20, itmax=3, seed=11, client=dask_client)
    assert [m.index for m in distributed] == list(range(20))
    assert_same_suites(local, distributed)
    # A failure on a worker comes back as the same exception.
    plan = fitwave.SuitePlan(*target, 2)
    with pytest.raises(ValueError, match="motion 2 is outside the suite of 2") as refused:
        dask_client.submit(fitwave._suite.make_member, plan, 2).result()
    assert refused.value.status == 1
