// fitwave: the Fourier amplitude spectrum of a motion, for reports and plots.
// Units as in fitwave.hpp: [gal], [s], [Hz], [cm/s].
#pragma once
#include <span>
#include <vector>

#include "fitwave/fitwave.hpp"  // fitwave::error

namespace fitwave {

struct fourier_spectrum {
  std::vector<double> frequency;  // k / (n dt) for k = 1 .. n/2, up to the Nyquist frequency [Hz]
  std::vector<double> amplitude;  // dt |sum_j acc_j exp(-2 pi i k j / n)| at each frequency [cm/s]
};

// The motion's samples [gal] at dt [s], padded with zeros to n, the least
// power of two (at least 2) that holds them, transformed in double precision.
// Throws fitwave::error (status 1) for dt not above 0 s or not finite. Safe
// to call from many threads at once; runs on the calling thread.
fourier_spectrum fourier_amplitude(std::span<const double> acc, double dt);

}  // namespace fitwave
