#include "match/corrections.hpp"

#include <algorithm>

#include "match/gain.hpp"

namespace fw {

namespace {

// The adjustment: the numbers of the numpy study that chose them.
constexpr double AIM_AT = 0.4;        // periods outside the free band are driven to low + 0.4 (high - low): 1.08
constexpr double WAVELET_CAP = 0.40;  // highest wavelet frequency, times 1/dt: 0.25 makes the gains
                                      // nearly singular, 0.45 makes wavelets beat near Nyquist
constexpr double TIKHONOV = 0.01;     // on the column-scaled system

}  // namespace

double aim_ratio(const fitwave::match_options& o) { return o.free_low + AIM_AT * (o.free_high - o.free_low); }

corrections::corrections(match_rows& rows, std::size_t n, double dt, const fitwave::match_options& o)
    : rows_(rows), n_(n), dt_(dt), aim_(aim_ratio(o)), frequency_(rows.size()) {
  // Wavelet frequencies: the oscillator's, below 0.4 / dt.
  for (std::size_t i = 0; i < rows.size(); ++i) frequency_[i] = std::min(1.0 / rows.period(i), WAVELET_CAP / dt);
}

std::vector<double> corrections::update(const chosen_points& c, int threads) {
  const std::size_t m = c.row.size();
  std::vector<placed_wavelet> waves;
  for (std::size_t r = 0; r < m; ++r)
    waves.push_back(place_wavelet({frequency_[c.row[r]], c.point[r].time, rows_.damping(c.row[r])}, dt_, n_));
  const std::vector<double> gain = rows_.gains(c, waves, n_, threads);
  std::vector<double> misfit;
  for (std::size_t r = 0; r < m; ++r)
    misfit.push_back((aim_ * rows_.target(c.row[r]) - rows_.value_at(c.row[r], c.point[r])) *
                     (c.point[r].x < 0.0 ? -1.0 : 1.0));
  const std::vector<double> b = regularised_solve(gain, misfit, m, TIKHONOV);
  // The update with its end line taken off.
  std::vector<double> update(n_, 0.0);
  double c0 = 0.0, c1 = 0.0;
  for (std::size_t j = 0; j < waves.size(); ++j) {
    const sampled_wavelet& f = waves[j].shape;
    for (std::size_t q = 0; q < f.values.size(); ++q) update[f.first + q] += b[j] * f.values[q];
    c0 += b[j] * waves[j].c0;
    c1 += b[j] * waves[j].c1;
  }
  for (std::size_t q = 0; q < n_; ++q) update[q] -= c0 + c1 * (static_cast<double>(q) * dt_);
  return update;
}

}  // namespace fw
