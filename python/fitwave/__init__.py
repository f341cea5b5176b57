"""fitwave: acceleration time histories fitted to a target response spectrum.

Units everywhere: acceleration [gal] = cm/s2, velocity [cm/s], displacement
[cm], time, sampling interval and period [s], frequency [Hz]; damping a
fraction of critical (0.05 for 5 %).

    T, sa = fitwave.code_spectrum("asce7", sds=1.0, sd1=0.6, tl=8)
    m = fitwave.generate(T, sa)              # the console program's motion
    psa = fitwave.exact_spectrum(m.acc, m.dt, T)

Refused arguments raise ValueError, files that cannot be read or written
OSError, with the message the commands give; either carries `.status`, the
exit status of the command.
"""

from ._fitwave import __version__  # noqa: F401
from ._fitwave import *  # noqa: F401,F403
from ._results import Measures, Motion  # noqa: F401
from ._suite import suite  # noqa: F401
