/*
 * Measures pseudo-acceleration rows with exact oscillators: evaluate multiplies each row's peak
 * displacement by w^2, excursions_above divides a gal level by w^2 so displacements can be
 * compared with it, and gains prepares impulse responses at the chosen peak steps before building
 * the gain matrix from them.
 */
#include "match/psa_rows.hpp"

#include <numbers>
#include <utility>

#include "match/excursions.hpp"
#include "match/gain.hpp"

namespace fw {

psa_rows::psa_rows(double dt, std::size_t n, std::vector<double> period, std::vector<double> target,
                   double damping)
    : match_rows(std::move(period), std::move(target)), osc_(dt, periods(), damping), impulses_(osc_, n) {}

double psa_rows::per_cm(std::size_t i) const {
  // For a period of 1 s, w is 2 pi and w^2 is about 39.48.
  const double w = 2.0 * std::numbers::pi / period(i);
  return w * w;
}

row_standing psa_rows::evaluate(std::span<const double> acc, int threads) const {
  row_standing s;
  s.peaks.resize(size());
  osc_.displacement_peaks(acc, s.peaks, threads);
  s.value.resize(size());
  for (std::size_t i = 0; i < size(); ++i) s.value[i] = value_at(i, s.peaks[i]);
  return s;
}

std::vector<displacement_peak> psa_rows::excursions_above(std::size_t i, std::span<const double> acc,
                                                          double level) const {
  return fw::excursions_above(osc_, i, acc, level / per_cm(i));
}

std::vector<double> psa_rows::gains(const chosen_points& c, std::span<const placed_wavelet> waves, std::size_t n,
                                    int threads) {
  std::vector<std::size_t> lags;
  for (const displacement_peak& p : c.point) lags.push_back(p.step);
  impulses_.prepare(c.row, lags, threads);
  return gain_matrix(osc_, impulses_, c.row, c.point, waves, n, threads);
}

}  // namespace fw
