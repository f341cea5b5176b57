"""fitwave.read_record against fitwave-import, and wave files written and
read back."""

import re
import warnings

import numpy as np
import pytest

import fitwave
from conftest import command_message

# (file, keyword arguments, fitwave-import options); "fixtures/" is the
# commands' own test files, "examples/" the bundled record.
IMPORTS = [
    ("fixtures/npts_equals.AT2", {}, ""),
    ("fixtures/npts_dt.AT2", {}, ""),
    ("fixtures/no_final_line_end.AT2", {}, ""),
    ("fixtures/knet.NS", {}, ""),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="g", count=15), "--dt 0.01 --unit g --count 15"),
    ("fixtures/old_peer_pgv_note.AT2", {}, ""),
    ("fixtures/dt_joined_to_sec.AT2", {}, ""),
    ("fixtures/esm.ASC", {}, ""),
    ("fixtures/cosmos.V2", {}, ""),
    ("fixtures/smc.smc", {}, ""),
    ("fixtures/knet_table.txt", {}, ""),
    ("fixtures/table_no_final_line_end.txt", {}, ""),
    ("examples/elcentro_ns_1940.dat", dict(dt=0.02, unit="g", count=1559), "--dt 0.02 --unit g --count 1559"),
    ("examples/elcentro_ns_1940.dat", dict(format="text", dt=0.02, unit="m/s2", skip=6, count=1559),
     "--format text --dt 0.02 --unit m/s2 --skip 6 --count 1559"),
]


def source(source_dir, name):
    folder, file = name.split("/")
    return source_dir / ("tests/tools/fixtures" if folder == "fixtures" else "examples") / file


@pytest.mark.parametrize("name, arguments, options", IMPORTS)
def test_read_record_is_what_fitwave_import_writes(name, arguments, options, source_dir, import_exe, tmp_path):
    path = source(source_dir, name)
    done = import_exe(*options.split(), path, "-o", "wave.txt", cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    with _warnings_as_the_command(done.stderr):
        record = fitwave.read_record(path, **arguments)
        dt, acc = record.dt, record.acc
    assert acc.dtype == np.float64 and acc.ndim == 1
    # The command's wave file, read back (as a wave file, told from its shape),
    # holds the same interval and the samples to its 6 decimals.
    record = fitwave.read_record(tmp_path / "wave.txt")
    wave_dt, wave_acc = record.dt, record.acc
    assert dt == wave_dt and len(acc) == len(wave_acc)
    assert np.all(np.abs(acc - wave_acc) <= 5e-7 * (1 + 1e-9) + 1e-12 * np.abs(acc))


class _warnings_as_the_command:
    """Python warnings equal to the command's "warning:" lines."""

    def __init__(self, stderr):
        self.expected = [line.split("warning: ", 1)[1] for line in stderr.splitlines() if "warning: " in line]

    def __enter__(self):
        self.catcher = warnings.catch_warnings(record=True)
        self.caught = self.catcher.__enter__()
        warnings.simplefilter("always")

    def __exit__(self, *exc):
        self.catcher.__exit__(*exc)
        if exc[0] is None:
            assert [str(w.message) for w in self.caught] == self.expected


def test_a_count_beyond_the_header_is_warned_of_as_the_command_does(source_dir, import_exe, tmp_path):
    path = source(source_dir, "examples/elcentro_ns_1940.dat")
    done = import_exe("--dt", "0.02", "--unit", "g", path, "-o", "wave.txt", cwd=tmp_path)
    assert done.returncode == 0 and "warning:" in done.stderr
    with _warnings_as_the_command(done.stderr):
        fitwave.read_record(path, dt=0.02, unit="g")


# Files fitwave-import refuses: the same message, without "; nothing written".
@pytest.mark.parametrize("name, arguments, options", [
    ("fixtures/truncated.AT2", {}, ""),
    ("fixtures/bad_count.NS", {}, ""),
    ("fixtures/cut_in_last_value.AT2", {}, ""),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="g", count=17), "--dt 0.01 --unit g --count 17"),
    # Its closing comment line read as a value once '%' is the comment mark.
    ("examples/elcentro_ns_1940.dat", dict(dt=0.02, unit="g", skip=6, comment="%"),
     "--dt 0.02 --unit g --skip 6 --comment %"),
])
def test_bad_files_give_the_commands_message(name, arguments, options, source_dir, import_exe, tmp_path):
    path = source(source_dir, name)
    done = import_exe(*options.split(), path, "-o", "wave.txt", cwd=tmp_path)
    assert done.returncode == 1
    with pytest.raises(OSError) as refused:
        fitwave.read_record(path, **arguments)
    assert str(refused.value) + "; nothing written" == command_message(done, "fitwave-import")
    assert refused.value.status == 1


@pytest.mark.parametrize("name, arguments, message", [
    ("fixtures/eight_a_line.txt", dict(dt=0.01), "eight_a_line.txt is read as plain text, which needs dt and unit"),
    ("fixtures/npts_equals.AT2", dict(dt=0.01), "npts_equals.AT2 is read as a PEER NGA record, which states "
                                                "its own interval and unit; dt is for plain text (format='text')"),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="furlong"), "unknown unit 'furlong': g, gal or m/s2"),
    ("fixtures/eight_a_line.txt", dict(dt=0.0, unit="g"), "dt must be greater than 0 s"),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="g", count=0), "count must be at least 1"),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="g", column=0), "column must be at least 1"),
    ("fixtures/eight_a_line.txt", dict(dt=0.01, unit="g", skip=-1), "skip must not be negative"),
    ("fixtures/eight_a_line.txt", dict(format="csv"), "unknown format 'csv': at2, knet, esm, cosmos, smc, table, text or wave"),
])
def test_refused_options(name, arguments, message, source_dir):
    with pytest.raises(ValueError, match=re.escape(message)):
        fitwave.read_record(source(source_dir, name), **arguments)


def test_missing_file(tmp_path):
    with pytest.raises(OSError, match="cannot open .*nothing.AT2: No such file or directory"):
        fitwave.read_record(tmp_path / "nothing.AT2")


def test_a_time_and_acceleration_table_by_column(tmp_path):
    t = np.arange(50) * 0.005
    a = np.sin(40 * t)  # [m/s2]
    path = tmp_path / "table.csv"
    path.write_text("time,acc\n" + "".join(f"{ti:.3f},{ai:.6f}\n" for ti, ai in zip(t, a)))
    record = fitwave.read_record(path, dt=0.005, unit="m/s2", skip=1, column=2)
    dt, acc = record.dt, record.acc
    assert dt == 0.005 and np.allclose(acc, 100 * a, atol=1e-4)


def test_a_time_table_takes_dt_from_its_times_and_the_unit_given(tmp_path):
    t = 2.0 + np.arange(50) * 0.005
    a = np.sin(40 * t)  # [m/s2]
    path = tmp_path / "table.csv"
    path.write_text("time,acc\n" + "".join(f"{ti:.3f},{ai:.6f}\n" for ti, ai in zip(t, a)))
    with pytest.raises(OSError, match=re.escape("line 1: no unit of acceleration in the header ('time,acc')")):
        fitwave.read_record(path)
    record = fitwave.read_record(path, unit="m/s2")
    assert record.dt == 0.005 and np.allclose(record.acc, 100 * np.round(a, 6), rtol=0, atol=1e-9)


@pytest.mark.parametrize("dt, exact_dt", [(0.01, False), (0.0025, True), (1 / 128, True)])
def test_wave_files_written_and_read_back(dt, exact_dt, tmp_path):
    acc = np.round(300 * np.sin(np.arange(400) * 0.07), 3)
    fitwave.write_wave(tmp_path / "wave.txt", acc, dt, exact_dt=exact_dt)
    record = fitwave.read_record(tmp_path / "wave.txt", format="wave")
    back_dt, back = record.dt, record.acc
    assert back_dt == dt and np.array_equal(back, acc)
    with pytest.raises(ValueError, match="needs dt"):
        fitwave.write_wave(tmp_path / "other.txt", acc)
