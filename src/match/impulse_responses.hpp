// The impulse responses of the matching's oscillators, kept as they grow.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "response/exact_spectrum.hpp"

namespace fw {

// Displacement and velocity of each oscillator after a unit ground
// acceleration at one sample (zero at every other, linear in between), lag by
// lag, from the recurrence of the exact response: the response to any record
// is their convolution with it. They depend only on the period, the damping
// and dt, so each is computed once, the first time it is needed, and kept.
class impulse_responses {
 public:
  impulse_responses(const exact_oscillators& osc, std::size_t samples);
  // Makes sure that period periods[r] has its response to lag lags[r] at
  // least (or to where it has died out), extending those short of it from
  // where they stop (on `threads` threads).
  void prepare(std::span<const std::size_t> periods, std::span<const std::size_t> lags, int threads);
  // x [cm] and x' [cm/s] per gal from lag 0; beyond the last, below 1e-10 of
  // the peak or not asked for.
  std::span<const double> x(std::size_t i) const { return x_[i]; }
  std::span<const double> v(std::size_t i) const { return v_[i]; }

 private:
  std::size_t full_length(std::size_t i) const;  // lags until the response has died out

  const exact_oscillators& osc_;
  std::size_t samples_;
  std::vector<std::vector<double>> x_, v_;
};

}  // namespace fw
