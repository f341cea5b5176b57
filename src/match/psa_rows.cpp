#include "match/psa_rows.hpp"

#include <numbers>
#include <utility>

namespace fw {

psa_rows::psa_rows(double dt, std::vector<double> period, std::vector<double> target, double damping)
    : period_(std::move(period)), target_(std::move(target)), osc_(dt, period_, damping) {}

double psa_rows::per_cm(std::size_t i) const {
  const double w = 2.0 * std::numbers::pi / period_[i];
  return w * w;
}

row_standing psa_rows::evaluate(std::span<const double> acc, int threads) const {
  row_standing s;
  s.peaks.resize(size());
  osc_.displacement_peaks(acc, s.peaks, threads);
  s.value.resize(size());
  for (std::size_t i = 0; i < size(); ++i) s.value[i] = per_cm(i) * s.peaks[i].sd;
  return s;
}

void psa_rows::scale(row_standing& s, double f) {
  for (std::size_t i = 0; i < s.value.size(); ++i) {
    s.value[i] *= f;
    s.peaks[i].sd *= f;
    s.peaks[i].x *= f;
  }
}

}  // namespace fw
