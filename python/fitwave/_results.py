"""Results of fitwave's functions: plain objects that pickle, so that they
travel between the processes of a Dask cluster."""

import numpy as np


class Motion:
    """A ground motion: ``acc`` [gal], sample k at k * ``dt`` [s], and the
    figures of whatever made it as further attributes (see the function that
    returned it)."""

    def __init__(self, acc, dt, **figures):
        self.acc = acc
        self.dt = dt
        self.__dict__.update(figures)

    @property
    def time(self):
        """Times of the samples [s]."""
        return np.arange(len(self.acc)) * self.dt

    @property
    def duration(self):
        """Length of the motion, count times dt [s]."""
        return len(self.acc) * self.dt

    def __repr__(self):
        figures = ", ".join(k for k in self.__dict__ if k not in ("acc", "dt"))
        peak = float(np.max(np.abs(self.acc))) if len(self.acc) else 0.0
        return (f"<Motion: {len(self.acc)} samples at {self.dt:g} s, peak {peak:.3f} gal"
                + (f"; {figures}>" if figures else ">"))


class Measures:
    """Ground-motion measures of an accelerogram (see fitwave.measures):
    pga [gal], pgv [cm/s], pgd [cm], their times [s], arias [m/s], t5, t75,
    t95, d5_75, d5_95 [s], final velocities [cm/s] and displacements [cm],
    and the corrected histories vel [cm/s] and disp [cm]."""

    def __init__(self, **figures):
        self.__dict__.update(figures)

    def __repr__(self):
        return (f"<Measures: PGA {self.pga:.3f} gal, PGV {self.pgv:.3f} cm/s, PGD {self.pgd:.3f} cm, "
                f"Arias {self.arias:.4f} m/s, D5-95 {self.d5_95:.2f} s>")


class Check:
    """A response spectrum checked against its target over periods
    period_from to period_to [s] (fitwave-report's checks): name (band, floor,
    mean, suite mean), its title and source (the practice the rule comes
    from), rule in words, passed, points checked, the lowest and highest ratio
    of spectrum to target (min_ratio, max_ratio) and their periods [s],
    longest_below (adjacent points below the target) from below_from to
    below_to [s], mean_ratio, and failure, why it failed (empty when it
    passed)."""

    def __init__(self, **figures):
        self.__dict__.update(figures)

    def __repr__(self):
        verdict = "pass" if self.passed else "FAIL"
        return (f"<Check {self.name} {verdict}: {self.period_from:.4f} to {self.period_to:.4f} s, "
                f"ratio {self.min_ratio:.3f} to {self.max_ratio:.3f}>")


class Suite(list):
    """The motions of a suite in index order (a list of Motion), with the
    suite's own figures as attributes: period [s] and target [gal] where the
    spectra are checked, mean and sd of the motions' pseudo-acceleration [gal],
    mean_check (a Check), correlation (motions x motions), max_correlation and
    the pair of motions max_pair, and passed."""

    def __init__(self, motions, **figures):
        super().__init__(motions)
        self.__dict__.update(figures)

    def __repr__(self):
        made = sum(1 for m in self if m.made)
        passed = sum(1 for m in self if m.passed)
        return (f"<Suite: {len(self)} motions, {made} made, {passed} passed; suite mean "
                f"{'pass' if self.mean_check.passed else 'FAIL'}; largest correlation {self.max_correlation:.3f}>")


class Iteration:
    """Where a motion stands against its target during matching: iteration
    (0 the start), scale (the constant the start was scaled by), the lowest and highest psa/target (min_ratio, max_ratio)
    and their periods min_period, max_period [s], longest_below (adjacent
    periods below the target), mean_ratio, wavelets added and step (fraction
    of the solved amplitudes kept)."""

    def __init__(self, **figures):
        self.__dict__.update(figures)

    def __repr__(self):
        return (f"<Iteration {self.iteration}: ratio {self.min_ratio:.3f} at {self.min_period:.4f} s to "
                f"{self.max_ratio:.3f} at {self.max_period:.4f} s, {self.wavelets} wavelets>")
