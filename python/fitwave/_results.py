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
