/*
 * Computes the one-sided Fourier amplitude spectrum of a record. It zero-pads to a power of two,
 * runs an unscaled forward kissfft, and returns dt·|X(k)| at k/(n·dt) for k = 1 to n/2.
 */
#include "fitwave/fourier.hpp"

#include <kissfft.hh>

#include <cmath>
#include <complex>

#include "fitwave/fitwave.hpp"

namespace fitwave {

fourier_spectrum fourier_amplitude(std::span<const double> acc, double dt) {
  if (!(dt > 0.0) || !std::isfinite(dt)) throw error(error_kind::bad_input, "the sampling interval must be a number above 0 s");
  std::size_t n = 2;
  while (n < acc.size()) n *= 2;
  std::vector<std::complex<double>> padded(n), sums(n);
  for (std::size_t j = 0; j < acc.size(); ++j) padded[j] = acc[j];
  kissfft<double>(n, false).transform(padded.data(), sums.data());
  fourier_spectrum s;
  const double df = 1.0 / (static_cast<double>(n) * dt);
  for (std::size_t k = 1; k <= n / 2; ++k) {
    s.frequency.push_back(static_cast<double>(k) * df);
    s.amplitude.push_back(dt * std::abs(sums[k]));
  }
  return s;
}

}  // namespace fitwave
