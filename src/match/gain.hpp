// How much one wavelet changes the peak of one oscillator: the gain matrix of
// the wavelet adjustment, and its regularised solution.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "match/wavelet.hpp"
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

// A wavelet as added to the record: sampled over its support, with the line
// c0 + c1 t that the end correction takes off with it.
struct placed_wavelet {
  sampled_wavelet shape;
  double c0 = 0.0, c1 = 0.0;  // [gal], [gal/s] per unit amplitude
};
placed_wavelet place_wavelet(const wavelet& w, double dt, std::size_t n);

// Row r, column j: the change of the pseudo-acceleration w^2 x [gal] of
// oscillator `rows[r]` at the point `points[r]` (its step and part) per unit
// amplitude of wavelet j, end correction included. Rows on `threads` threads.
std::vector<double> gain_matrix(const exact_oscillators& osc, const impulse_responses& impulses,
                                std::span<const std::size_t> rows,
                                std::span<const displacement_peak> points,
                                std::span<const placed_wavelet> columns, std::size_t n, int threads);

// The amplitudes b minimising |C b - r|^2 + lambda |S b|^2 with S the column
// norms of C (the Tikhonov-regularised least squares of the column-scaled
// system); C is m x m, row by row.
std::vector<double> regularised_solve(std::span<const double> c, std::span<const double> r,
                                      std::size_t m, double lambda);

}  // namespace fw
