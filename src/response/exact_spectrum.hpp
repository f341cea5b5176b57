// Response of damped single-degree-of-freedom oscillators to a ground motion,
// by the exact solution for ground acceleration varying linearly between
// samples (Nigam and Jennings, 1969).
#pragma once
#include <span>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

// The oscillator x'' + 2 h w x' + w^2 x = -a(t), w = 2 pi / period, h the
// damping ratio (0 <= h < 1), a in gal; x in cm, x' in cm/s.
//
// Relative displacement and velocity at every sample (x(0) = x'(0) = 0).
void sdof_history(std::span<const double> acc, double dt, double period, double damping,
                  std::vector<double>& x, std::vector<double>& v);

struct sdof_peaks {
  double sd = 0.0;  // peak |x|, cm
  double sv = 0.0;  // peak |x'|, cm/s
  double sa = 0.0;  // peak |x'' + a|, absolute acceleration, gal
};

// Peaks over the motion and the free vibration after it. Each sample step is
// cut into sub-steps of at most period/50, the excitation still linear across
// them, so that a peak between samples is not missed by more than 0.2 %; the
// motion is followed by one period of zero excitation, in which the first
// extremum of the free vibration falls.
sdof_peaks sdof_peak_response(std::span<const double> acc, double dt, double period, double damping);

// The public exact spectrum and its log-spaced periods (fitwave.hpp).
using fitwave::exact_spectrum;
using fitwave::log_periods;
using fitwave::spectrum_point;

}  // namespace fw
