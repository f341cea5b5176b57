#!/usr/bin/python3
"""fitwave-match beside the numpy prototype of the matching, on the same motions
in one run: fitwave's results for the three code targets of fitwave-target in
phase modes 0, 1 and 2 (itmax 10, mode 2 with the El Centro phases) and the raw
El Centro record for each target.

For each motion, the best of --reps runs of
  numpy run     the prototype as a process: /usr/bin/python3 recommended.py START TARGET OUT,
                run where it lies (../shared/prototypes/match beside the repository)
  numpy match   its refine() alone, timed inside this interpreter (no start-up, no files)
  fitwave-match the command as a process: reading, matching, writing, reading back, checking
in wall-clock time (fitwave-match on every core), and the ratios numpy run /
fitwave-match and numpy match / fitwave-match (the stricter one). Then the same
in processor time, fitwave-match on one thread against refine(): a ratio that a
busy machine disturbs less. Run it on an otherwise idle machine.

usage: bench/match_vs_numpy.py [BUILD_DIR] [--reps N] [--codes asce7,ec8,japan]
"""
import argparse
import contextlib
import io
import math
import os
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROTOTYPE = os.environ.get('FITWAVE_PROTOTYPE',
                           os.path.join(os.path.dirname(ROOT), 'shared', 'prototypes', 'match'))
TARGETS = {
    'asce7': ['asce7', '--sds', '1.0', '--sd1', '0.6', '--tl', '8'],
    'ec8': ['ec8', '--ag', '0.3', '--ground', 'C'],
    'japan': ['japan'],
}


def run(cmd, cwd, stdin=None):
    return subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True, text=True, check=True)


def best(reps, fn):
    times = []
    for _ in range(reps):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return min(times)


def make_motions(build, work, codes):
    tools = os.path.join(build, 'tools')
    run([os.path.join(tools, 'fitwave-import'), '--dt', '0.02', '--unit', 'g', '--count', '1559',
         os.path.join(ROOT, 'examples', 'elcentro_ns_1940.dat'), '-o', 'elcentro.txt'], work)
    motions = []
    for code in codes:
        target = os.path.join(work, 'target_%s.txt' % code)
        run([os.path.join(tools, 'fitwave-target')] + TARGETS[code] + ['-o', target], work)
        for mode in (0, 1, 2):
            d = os.path.join(work, '%s-mode%d' % (code, mode))
            os.mkdir(d)
            with open(os.path.join(d, 'target_spectrum.txt'), 'w') as f:
                f.write(open(target).read())
            with open(os.path.join(d, 'elcentro.txt'), 'w') as f:
                f.write(open(os.path.join(work, 'elcentro.txt')).read())
            with open(os.path.join(d, 'data_wave.txt'), 'w') as f:
                f.write('%s, mode %d\n%d\n0.05\n10\nwave.txt\nelcentro.txt\n' % (code, mode, mode))
            run([os.path.join(build, 'fitwave')], d, stdin='\n')
            motions.append(('%s mode %d' % (code, mode), os.path.join(d, 'wave.txt'), target))
        motions.append(('%s record' % code, os.path.join(work, 'elcentro.txt'), target))
    return motions


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build'))
    ap.add_argument('--reps', type=int, default=3)
    ap.add_argument('--codes', default='asce7,ec8,japan')
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    match = os.path.join(build, 'tools', 'fitwave-match')
    script = os.path.join(PROTOTYPE, 'recommended.py')
    for path in (match, script):
        if not os.path.exists(path):
            sys.exit('match_vs_numpy: %s is missing' % path)
    sys.path.insert(0, PROTOTYPE)
    import fwlib  # noqa: E402  (the prototype, where it lies)
    import recommended  # noqa: E402

    with tempfile.TemporaryDirectory() as work:
        motions = make_motions(build, work, a.codes.split(','))
        print('%-16s %9s %9s %9s %8s %8s  | %9s %9s %8s   %s' % (
            'motion', 'numpy run', 'numpy', 'fitwave-', 'run', 'match', 'numpy', 'fitwave-', 'match',
            'passed (numpy, fitwave-match)'))
        print('%-16s %9s %9s %9s %8s %8s  | %9s %9s %8s' % (
            '', '[s]', 'match [s]', 'match [s]', 'ratio', 'ratio', 'CPU [s]', 'm. 1 thr.', 'ratio'))
        ratios = {'run': [], 'match': [], 'cpu': []}
        for name, start, target in motions:
            out_np = os.path.join(work, 'numpy_out.txt')
            out_fw = os.path.join(work, 'fitwave_out.txt')
            t_run = best(a.reps, lambda: run([sys.executable, script, start, target, out_np], PROTOTYPE))
            acc, dt = fwlib.read_wave(start)
            tt, st = fwlib.read_target(target)
            result = {}
            cpu_np = []

            def refine():
                c0 = time.process_time()
                with contextlib.redirect_stdout(io.StringIO()):
                    result['r'] = recommended.refine(acc, dt, tt, st)
                cpu_np.append(time.process_time() - c0)
            t_match = best(a.reps, refine)
            np_passed = result['r'][3]
            fw_passed = [True]
            cpu_fw = []

            def fitwave_match(threads):
                def go():
                    r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
                    p = subprocess.run([match, start, '-o', out_fw, '--target', target, '--quiet',
                                        '--threads', str(threads)], capture_output=True, text=True)
                    r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
                    fw_passed[0] = fw_passed[0] and p.returncode == 0
                    if threads == 1:
                        cpu_fw.append(r1.ru_utime + r1.ru_stime - r0.ru_utime - r0.ru_stime)
                return go
            t_fw = best(a.reps, fitwave_match(0))
            best(a.reps, fitwave_match(1))
            c_np, c_fw = min(cpu_np), min(cpu_fw)
            ratios['run'].append(t_run / t_fw)
            ratios['match'].append(t_match / t_fw)
            ratios['cpu'].append(c_np / c_fw)
            print('%-16s %9.3f %9.3f %9.4f %7.1fx %7.1fx  | %9.3f %9.4f %7.1fx   %s, %s' % (
                name, t_run, t_match, t_fw, t_run / t_fw, t_match / t_fw, c_np, c_fw, c_np / c_fw,
                'yes' if np_passed else 'NO', 'yes' if fw_passed[0] else 'NO'))
            sys.stdout.flush()

        def geo(v):
            return math.exp(sum(math.log(x) for x in v) / len(v))
        print('\nfitwave-match against the numpy prototype, geometric mean (least) over %d motions:' % len(motions))
        print('  wall clock, whole runs            %5.1fx (%.1fx)' % (geo(ratios['run']), min(ratios['run'])))
        print('  wall clock, the matching alone    %5.1fx (%.1fx)' % (geo(ratios['match']), min(ratios['match'])))
        print('  processor time, one thread        %5.1fx (%.1fx)' % (geo(ratios['cpu']), min(ratios['cpu'])))


if __name__ == '__main__':
    main()
