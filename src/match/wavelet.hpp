// The adjustment wavelet: the improved tapered cosine of Al Atik and
// Abrahamson (2010), a cosine under a Gaussian envelope whose velocity and
// displacement come back to zero by themselves, so that adding it leaves the
// end of the motion nearly at rest.
#pragma once
#include <cstddef>
#include <vector>

namespace fw {

struct wavelet {
  double frequency = 0.0;  // f [Hz]
  double peak_time = 0.0;  // t_j [s]: the time of the oscillator peak it acts on
  double damping = 0.05;   // of the oscillator it is tuned to (fraction)
};

// The value at time t [s] (per unit amplitude):
//   cos(w' s) exp(-(s / gamma)^2),  s = t - t_j + dt_j,
//   w' = 2 pi f sqrt(1 - h^2),  gamma = 1.178 f^-0.93 [s],
//   dt_j = atan(sqrt(1 - h^2) / h) / w' [s].
double wavelet_value(const wavelet& w, double t);

// The Gaussian width gamma [s] of a wavelet of frequency f [Hz].
double wavelet_width(double frequency);

// The wavelet sampled at k dt over the samples 0 .. n-1 where its envelope
// is above 1e-8: `first` and the values from there on.
struct sampled_wavelet {
  std::size_t first = 0;
  std::vector<double> values;  // [gal per unit amplitude]
};
sampled_wavelet sample_wavelet(const wavelet& w, double dt, std::size_t n);

}  // namespace fw
