"""Suites of motions for one target, on local threads or on a Dask cluster."""

from ._fitwave import SuitePlan, _gather_suite, _run_suite


def suite(periods, sa, n=11, *, mode=0, itmax=10, seed=None, length=None, strong_duration=None, d5_95=None,
          records=None, record_phases=False, t1=None, mean_factor=None, per_decade=100, matching=None, threads=0,
          client=None):
    """A suite of motions for one target, each generated as fitwave generates
    it (or a record itself), matched as fitwave-match matches it and checked,
    as fitwave-suite makes it; then the suite's own checks.

    periods, sa  the target: periods [s] in increasing order and Sa [gal]
    n            motions from random phases (mode 0: 60 s, 1: 120 s); motion i
                 has the seed seed + i (seed None: 1, fitwave's own stream)
    length, strong_duration, d5_95  random phases: the motions' length [s],
                 their envelope's level part [s], or instead the D5-95 [s] to
                 aim at, as fitwave.generate takes them
    records      instead: one motion per record, the record itself matched,
                 whole and at its own dt; each a Motion (read_record gives one)
    record_phases  with records: each motion generated from its record's
                 phases as fitwave does (mode 2), from the record's first
                 8192 samples at most; a cut is told in the motion's warnings
    itmax        fitting passes of the generation
    t1           fundamental period [s]: the floor and the suite mean are
                 checked from 0.2 t1 to 2 t1, the mean ratio to 1.5 t1
    mean_factor  the suite mean is not below mean_factor times the target
                 (None: the library's default, 1)
    per_decade   periods a decade of the exact spectra and the checks
    matching     options of the matching, as fitwave.match takes them (dict)
    threads      local threads (0: one per core); not used with a client
    client       a dask.distributed.Client: one task per motion on its
                 workers, gathered in order

    Returns a Suite: the motions in index order (Motion: acc [gal], dt [s],
    index, seed, made, passed, generation_passes, iterations, scale_factor,
    measures, psa [gal] at suite.period, checks, failure, warnings), with period [s],
    target, mean and sd [gal], mean_check, correlation, max_correlation,
    max_pair and passed. Local or on a cluster, the same to the bit.
    """
    limits = {} if mean_factor is None else {"mean_factor": mean_factor}
    plan = SuitePlan(periods, sa, n, mode=mode, itmax=itmax, seed=seed, records=records, length=length,
                     strong_duration=strong_duration, d5_95=d5_95,
                     record_phases=record_phases, t1=t1,
                     per_decade=per_decade, matching=dict(matching or {}), **limits)
    if client is None:
        return _run_suite(plan, threads)
    return _gather_suite(plan, _members_on(client, plan))


def make_member(plan, index):
    """Motion `index` of `plan` alone: the task a worker runs."""
    return plan.member(index)


def _members_on(client, plan):
    # The plan goes to every worker once; each task then carries only its
    # index. The cluster forgets the futures when they go out of scope here
    # (Client.cancel would wait on the scheduler for a second).
    shared = client.scatter(plan, broadcast=True)
    futures = [client.submit(make_member, shared, i, pure=False) for i in range(plan.size)]
    return client.gather(futures)
