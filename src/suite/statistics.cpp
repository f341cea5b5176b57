/*
 * Computes, period by period, the mean and sample standard deviation of several spectra, and the
 * Pearson correlation of two accelerograms. The correlation lays both records on the finer
 * interval's time grid, reads the coarser one through value_at and treats samples past either end
 * as zero, then makes two passes: means first, then centred sums.
 */
#include "suite/statistics.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

void spectrum_statistics(const std::vector<std::span<const double>>& spectra, std::vector<double>& mean,
                         std::vector<double>& sd) {
  // The length comes from the first spectrum; every other span is indexed with the same i, so each
  // must be at least this long.
  const std::size_t n = spectra.empty() ? 0 : spectra.front().size();
  mean.assign(n, 0.0);
  sd.assign(n, 0.0);
  if (spectra.empty()) return;
  const double count = static_cast<double>(spectra.size());
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (const auto& s : spectra) sum += s[i];
    mean[i] = sum / count;
    // With one spectrum count - 1 would be 0, so the deviation keeps the 0 assigned above.
    if (spectra.size() < 2) continue;
    double squares = 0.0;
    for (const auto& s : spectra) squares += (s[i] - mean[i]) * (s[i] - mean[i]);
    sd[i] = std::sqrt(squares / (count - 1.0));
  }
}

namespace {

// Sample k of m at time t [s]: linear between samples, zero after the end.
double value_at(const fitwave::motion& m, double t) {
  // x is the position in samples; e.g. t = 0.025 with dt = 0.01 gives x = 2.5, k = 2, w = 0.5,
  // halfway between acc[2] and acc[3]; after the last sample the next value is 0, so the final
  // interval ramps down to zero.
  const double x = t / m.dt;
  const std::size_t k = static_cast<std::size_t>(x);
  if (k >= m.acc.size()) return 0.0;
  const double next = k + 1 < m.acc.size() ? m.acc[k + 1] : 0.0;
  const double w = x - static_cast<double>(k);
  return m.acc[k] + (next - m.acc[k]) * w;
}

}  // namespace

double motion_correlation(const fitwave::motion& a, const fitwave::motion& b) {
  const bool same_dt = a.dt == b.dt;
  const fitwave::motion& fine = a.dt <= b.dt ? a : b;
  const fitwave::motion& coarse = a.dt <= b.dt ? b : a;
  const double end = std::max(static_cast<double>(a.acc.size()) * a.dt, static_cast<double>(b.acc.size()) * b.dt);
  // Equal intervals compare sample counts directly; otherwise the grid runs to the longer record's
  // end on the fine interval, e.g. an end of 10.005 s with a fine dt of 0.01 gives 1001 points.
  const std::size_t n = same_dt ? std::max(a.acc.size(), b.acc.size())
                                : static_cast<std::size_t>(std::ceil(end / fine.dt));
  if (n == 0) return 0.0;
  auto x_at = [&](std::size_t k) { return k < fine.acc.size() ? fine.acc[k] : 0.0; };
  auto y_at = [&](std::size_t k) {
    if (same_dt) return k < coarse.acc.size() ? coarse.acc[k] : 0.0;
    return value_at(coarse, static_cast<double>(k) * fine.dt);
  };
  double sx = 0.0, sy = 0.0;
  for (std::size_t k = 0; k < n; ++k) sx += x_at(k), sy += y_at(k);
  const double mx = sx / static_cast<double>(n), my = sy / static_cast<double>(n);
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double dx = x_at(k) - mx, dy = y_at(k) - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // A constant series, zero included, has no spread; the negated tests also catch NaN sums,
  // returning 0 instead of dividing by zero.
  if (!(sxx > 0.0) || !(syy > 0.0)) return 0.0;
  return sxy / std::sqrt(sxx * syy);
}

}  // namespace fw
