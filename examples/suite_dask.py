"""A suite of matched motions on a Dask cluster.

Makes a suite of mode 0 motions (60 s, random phases) for the ASCE 7-16
design spectrum SDS 1.0 g, SD1 0.6 g, TL 8 s, one Dask task per motion, and
writes each motion as fitwave's wave file (count, dt [s], samples [gal]) with
a summary line per motion.

    PYTHONPATH=build/python /usr/bin/python3 examples/suite_dask.py [N] [OUTDIR]

By default it starts a LocalCluster of 2 worker processes on this machine. To
use a running cluster instead, start a scheduler and workers where the module
is installed (`cmake --install build`, or PYTHONPATH set on every machine):

    dask-scheduler                                   # on one machine: tcp://HOST:8786
    dask-worker tcp://HOST:8786 --nthreads 1 --nworkers N   # on each machine, N = its cores

and set FITWAVE_SCHEDULER=tcp://HOST:8786 before running this script (or give
the address to distributed.Client below). On Slurm or PBS, dask-jobqueue's
SLURMCluster / PBSCluster take the place of LocalCluster.
"""

import contextlib
import logging
import os
import pathlib
import sys

import distributed

import fitwave


def connect(stack):
    """A client of the cluster named in FITWAVE_SCHEDULER, or of a new
    LocalCluster of 2 worker processes, one thread each (each motion runs on
    one thread; more threads a worker only share its processor)."""
    address = os.environ.get("FITWAVE_SCHEDULER")
    if address:
        return stack.enter_context(distributed.Client(address))
    # The workers are new interpreters: they find the module where this one did.
    package_root = str(pathlib.Path(fitwave.__file__).parent.parent)
    os.environ["PYTHONPATH"] = os.pathsep.join(p for p in (package_root, os.environ.get("PYTHONPATH")) if p)
    cluster = stack.enter_context(distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                                           dashboard_address=None, silence_logs=logging.ERROR))
    return stack.enter_context(distributed.Client(cluster))


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    out = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "suite_dask")
    out.mkdir(parents=True, exist_ok=True)
    periods, sa = fitwave.code_spectrum("asce7", sds=1.0, sd1=0.6, tl=8)  # [s], [gal]

    with contextlib.ExitStack() as stack:
        client = connect(stack)
        print(f"{n} motions on {len(client.scheduler_info()['workers'])} workers")
        suite = fitwave.suite(periods, sa, n, client=client)

    for m in suite:
        name = out / f"motion_{m.index + 1:03d}.wave.txt"
        if m.made:
            fitwave.write_wave(name, m, exact_dt=True)
        print(f"{name.name}: seed {m.seed}, PGA {m.measures.pga:.1f} gal, PGV {m.measures.pgv:.1f} cm/s, "
              f"{'passed' if m.passed else 'FAILED: ' + m.failure}")
    print(f"suite mean {'passes' if suite.mean_check.passed else 'FAILS'}; largest correlation "
          f"{suite.max_correlation:.2f} (motions {suite.max_pair[0] + 1} and {suite.max_pair[1] + 1})")


if __name__ == "__main__":
    main()
