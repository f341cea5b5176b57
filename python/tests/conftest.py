"""Shared fixtures: the commands each function is held against, found through
the environment the CTest registration sets (python/CMakeLists.txt)."""

import os
import pathlib
import shutil
import subprocess

import pytest


def _from_environment(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run the Python tests through ctest (label python)")
    return pathlib.Path(value)


@pytest.fixture(scope="session")
def source_dir():
    return _from_environment("FITWAVE_SOURCE_DIR")


@pytest.fixture(scope="session")
def fixtures_dir(source_dir):
    """Accelerogram files of the companion commands' own tests."""
    return source_dir / "tests" / "tools" / "fixtures"


class Command:
    """One of fitwave's commands, run in a directory of the test's own."""

    def __init__(self, path):
        self.path = path

    def __call__(self, *args, cwd, stdin=""):
        return subprocess.run([str(self.path), *map(str, args)], cwd=cwd, input=stdin,
                              capture_output=True, text=True, timeout=120)


@pytest.fixture(scope="session")
def fitwave_exe():
    return Command(_from_environment("FITWAVE_EXE"))


@pytest.fixture(scope="session")
def target_exe():
    return Command(_from_environment("FITWAVE_TARGET_EXE"))


@pytest.fixture(scope="session")
def import_exe():
    return Command(_from_environment("FITWAVE_IMPORT_EXE"))


@pytest.fixture(scope="session")
def report_exe():
    return Command(_from_environment("FITWAVE_REPORT_EXE"))


@pytest.fixture(scope="session")
def suite_exe():
    return Command(_from_environment("FITWAVE_SUITE_EXE"))


@pytest.fixture(scope="session")
def match_exe():
    return Command(_from_environment("FITWAVE_MATCH_EXE"))


def command_message(result, name):
    """The command's diagnostic line without "NAME: error: ", as the Python
    functions give it."""
    line = result.stderr.strip().splitlines()[-1]
    prefix = f"{name}: error: "
    assert line.startswith(prefix), result.stderr
    return line[len(prefix):]


@pytest.fixture
def example_run(tmp_path, source_dir, fitwave_exe):
    """A directory where the console program has run on the bundled example."""
    for name in ("data_wave.txt", "target_spectrum.txt"):
        shutil.copy(source_dir / "examples" / name, tmp_path / name)
    done = fitwave_exe(cwd=tmp_path, stdin="\n")
    assert done.returncode == 0, done.stderr
    return tmp_path
