#!/usr/bin/env bash
# Installs the Debian packages that building and testing fitwave need, only
# those missing. Safe to run again: with everything present it does nothing.
set -euo pipefail

packages=(
  cmake make g++            # build
  libcli11-dev              # the companion commands' argument parsers
  libgtest-dev              # unit tests
  libbenchmark-dev          # benchmarks
  libkissfft-dev            # double-precision transforms (resampling, Fourier amplitude)
  nlohmann-json3-dev        # plot data of the companion commands
  clang libclang-rt-14-dev  # fuzzing and sanitizers
  python3 python3-matplotlib python3-numpy  # report plots
  pybind11-dev python3-pybind11 python3-dev  # the Python module
  python3-pytest python3-distributed python3-scipy  # its tests, Dask suites
  time                      # memory figures (/usr/bin/time -v)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
