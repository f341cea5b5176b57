"""fitwave.code_spectrum against fitwave-target, which writes the same table."""

import re

import numpy as np
import pytest

import fitwave
from conftest import command_message

# (keyword arguments, the same request on fitwave-target's command line)
CODES = [
    (dict(code="asce7", sds=1.0, sd1=0.6, tl=8), "asce7 --sds 1.0 --sd1 0.6 --tl 8"),
    (dict(code="asce7", sds=0.8, sd1=0.3, tl=4, mce=True, tmin=0.05, tmax=5, points=30),
     "asce7 --sds 0.8 --sd1 0.3 --tl 4 --mce --tmin 0.05 --tmax 5 --points 30"),
    (dict(code="ec8", ag=0.25, ground="C", type=2, damping=0.07), "ec8 --ag 0.25 --ground C --type 2 --damping 7"),
    (dict(code="ec8", ag=0.3, ground="A"), "ec8 --ag 0.3 --ground A"),
    (dict(code="japan", level=1, zone=0.8, points=200), "japan --level 1 --zone 0.8 --points 200"),
]


def command_table(target_exe, args, directory):
    done = target_exe(*args.split(), "-o", "table.txt", cwd=directory)
    assert done.returncode == 0, done.stderr
    rows = np.loadtxt(directory / "table.txt", skiprows=1, ndmin=2)
    return rows[:, 0], rows[:, 1]


@pytest.mark.parametrize("parameters, args", CODES)
def test_code_spectrum_is_the_commands_table(parameters, args, target_exe, tmp_path):
    periods, sa = command_table(target_exe, args, tmp_path)
    parameters = dict(parameters)
    got_periods, got_sa = fitwave.code_spectrum(parameters.pop("code"), **parameters)
    assert got_periods.dtype == np.float64 and got_sa.dtype == np.float64
    assert np.array_equal(got_periods, periods) and np.array_equal(got_sa, sa)
    # Unrounded, Sa differs from the table only by the table's 0.001 gal.
    _, exact = fitwave.code_spectrum(args.split()[0], table=False, **parameters)
    assert np.all(np.abs(exact - sa) <= 0.0005 + 1e-9)


def test_bundled_example_is_the_asce7_table(source_dir):
    rows = np.loadtxt(source_dir / "examples" / "target_spectrum.txt", skiprows=1)
    periods, sa = fitwave.code_spectrum("asce7", sds=1.0, sd1=0.6, tl=8)
    assert np.array_equal(periods, rows[:, 0]) and np.array_equal(sa, rows[:, 1])


# Values the code formulas refuse: the message is fitwave-target's.
@pytest.mark.parametrize("parameters, args", [
    (dict(code="asce7", sds=0, sd1=0.6, tl=8), "asce7 --sds 0 --sd1 0.6 --tl 8"),
    (dict(code="asce7", sds=1.0, sd1=0.6, tl=0.3), "asce7 --sds 1.0 --sd1 0.6 --tl 0.3"),
    (dict(code="ec8", ag=0.3, ground="F"), "ec8 --ag 0.3 --ground F"),
    (dict(code="ec8", ag=0.3, ground="B", type=3), "ec8 --ag 0.3 --ground B --type 3"),
    (dict(code="japan", level=3), "japan --level 3"),
    (dict(code="japan", zone=-1), "japan --zone -1"),
    (dict(code="japan", tmin=0.0001), "japan --tmin 0.0001"),
    (dict(code="japan", tmax=1000), "japan --tmax 1000"),
    (dict(code="japan", points=1), "japan --points 1"),
])
def test_refused_values_give_the_commands_message(parameters, args, target_exe, tmp_path):
    done = target_exe(*args.split(), cwd=tmp_path)
    assert done.returncode == 2
    parameters = dict(parameters)
    with pytest.raises(ValueError) as refused:
        fitwave.code_spectrum(parameters.pop("code"), **parameters)
    assert str(refused.value) == command_message(done, "fitwave-target")
    assert refused.value.status == 2
    assert not list(tmp_path.iterdir())  # nor did the command write anything


@pytest.mark.parametrize("code, parameters, message", [
    ("eurocode", {}, "unknown code 'eurocode': asce7, ec8 or japan"),
    ("asce7", dict(sds=1.0, sd1=0.6), "asce7 needs sds, sd1 and tl"),
    ("ec8", dict(ag=0.3), "ec8 needs ag and ground"),
    ("ec8", dict(ag=0.3, ground="B", zone=1), "parameter zone belongs to the code japan, not to ec8"),
    ("japan", dict(pga=1), "unknown parameter 'pga'"),
    ("asce7", dict(sds="big", sd1=0.6, tl=8), "sds: 'big' is not a number"),
    ("japan", dict(points=2.5), "points: '2.5' is not a whole number"),
    ("ec8", dict(ag=0.3, ground="AB"), "ground type 'AB' is not one of A, B, C, D, E"),
    # The damping ratio is a fraction here, as everywhere in the module.
    ("ec8", dict(ag=0.3, ground="B", damping=5),
     "damping = 5: that is per cent; the damping ratio is a fraction of critical (0.05 for 5 %)"),
    ("ec8", dict(ag=0.3, ground="B", damping=0.5),
     "damping = 0.5: that is per cent; the damping ratio is a fraction of critical (0.005 for 0.5 %)"),
    ("ec8", dict(ag=0.3, ground="B", damping=1.0),
     "damping = 1: that is per cent; the damping ratio is a fraction of critical (0.01 for 1 %)"),
    ("ec8", dict(ag=0.3, ground="B", damping=0.35),
     "damping = 0.35: the damping ratio must be from 0.005 to 0.3, a fraction of critical (0.05 for 5 %)"),
    ("ec8", dict(ag=0.3, ground="B", damping=100),
     "damping = 100: the damping ratio must be from 0.005 to 0.3, a fraction of critical (0.05 for 5 %)"),
])
def test_refused_parameters(code, parameters, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + "$"):
        fitwave.code_spectrum(code, **parameters)
