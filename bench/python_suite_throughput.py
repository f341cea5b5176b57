"""Suite throughput of the Python module: motions per second on 1 thread, on
2 threads and on a Dask LocalCluster of 2 worker processes, measured side by
side in one run on the same plan (mode 0 motions for the ASCE 7-16 example
target, SDS 1.0 g, SD1 0.6 g, TL 8 s), with the three results checked equal
to the bit.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_suite_throughput.py [--motions N] [--rounds R]

The three are run in turn, round after round, and each figure is the best of
its rounds, so that a passing load on the machine touches all three alike.
Beside the rate, the processor time each motion took (all threads; on the
cluster the workers' and this process's, which holds the scheduler): unlike
the rate, it does not depend on what else the machine runs. The cluster's
start-up is timed apart, as a cluster is started once for many suites. Run it
on an otherwise idle machine.
"""

import argparse
import logging
import os
import pathlib
import sys
import tempfile
import time

import fitwave


def measure(make, motions, processor_time):
    """Motions per second, processor time per motion [s], and the result."""
    cpu, start = processor_time(), time.perf_counter()
    result = make()
    wall = time.perf_counter() - start
    return motions / wall, (processor_time() - cpu) / motions, result


def worker_time(client):
    return lambda: time.process_time() + sum(client.run(time.process_time).values())


def same_bits(a, b):
    return len(a) == len(b) and all(
        m.acc.tobytes() == n.acc.tobytes() and m.psa.tobytes() == n.psa.tobytes() for m, n in zip(a, b))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--motions", type=int, default=100, help="motions in the suite (default 100)")
    parser.add_argument("--rounds", type=int, default=2, help="rounds of each, the best counts (default 2)")
    args = parser.parse_args()
    import distributed

    # The workers are new interpreters: they find the module where this one did.
    package_root = str(pathlib.Path(fitwave.__file__).parent.parent)
    os.environ["PYTHONPATH"] = os.pathsep.join(p for p in (package_root, os.environ.get("PYTHONPATH")) if p)

    periods, sa = fitwave.code_spectrum("asce7", sds=1.0, sd1=0.6, tl=8)
    n, rounds = args.motions, args.rounds
    load = os.getloadavg()[0]  # before this benchmark adds its own

    def run(**where):
        return lambda: fitwave.suite(periods, sa, n, mode=0, **where)

    with tempfile.TemporaryDirectory() as scratch:
        start = time.perf_counter()
        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                      local_directory=scratch, silence_logs=logging.ERROR) as cluster, \
                distributed.Client(cluster) as client:
            client.wait_for_workers(2)
            startup = time.perf_counter() - start
            ways = {"1 thread": (run(threads=1), time.process_time),
                    "2 threads": (run(threads=2), time.process_time),
                    "LocalCluster, 2 workers": (run(client=client), worker_time(client))}
            best = {name: (0.0, float("inf")) for name in ways}
            results = {}
            for _ in range(rounds):
                for name, (make, processor_time) in ways.items():
                    rate, cpu, results[name] = measure(make, n, processor_time)
                    best[name] = (max(best[name][0], rate), min(best[name][1], cpu))

    two_rate = best["2 threads"][0]
    print(f"fitwave {fitwave.__version__}: suite of {n} mode 0 ASCE 7 motions (itmax 10, matched, checked), "
          f"best of {rounds} rounds; load average {load:.1f} before, {os.cpu_count()} cores")
    print(f"{'':26}{'motions/s':>10}{'vs 2 threads':>14}{'processor ms/motion':>21}")
    for name, (rate, cpu) in best.items():
        print(f"{name:26}{rate:10.2f}{rate / two_rate:13.0%}{cpu * 1000:21.1f}")
    motions = results["2 threads"]
    print(f"cluster start-up {startup:.1f} s (not counted); {sum(m.passed for m in motions)} of {n} motions passed")
    equal = same_bits(results["1 thread"], motions) and same_bits(motions, results["LocalCluster, 2 workers"])
    print("results equal to the bit: " + ("yes" if equal else "NO"))
    share = best["LocalCluster, 2 workers"][0] / two_rate
    print(f"goal, LocalCluster within 15 % of 2 threads: {'met' if share >= 0.85 else 'NOT met'} ({share:.0%})")
    return 0 if equal else 1


if __name__ == "__main__":
    sys.exit(main())
