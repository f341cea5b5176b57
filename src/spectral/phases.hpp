// Phase sources: fixed-seed random phases, or the phases of a recorded motion.
#pragma once
#include <cstdint>

#include "spectral/complex.hpp"

namespace fw {

// Minimal standard generator with a 32-slot shuffle; a seed of 0 or below
// (re)starts it. Returns a deviate in [2^-31, 1 - 2^-23].
float uniform_deviate(std::int32_t& seed);

// phase(0 .. count-1): uniform in (-pi/2, pi/2) from the seed -1.
void random_phases(double* phase, int count);

// phase(0 .. count-1): angles of the scaled transform of acc(0 .. nfft-1).
void recorded_phases(const double* acc, cfloat* spec, int nfft, double* phase, int count);

}  // namespace fw
