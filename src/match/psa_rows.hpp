// The rows the matching shapes a motion by: at each (period, damping) what
// is measured, its target and where its peak lies. This kind measures the
// pseudo-acceleration w^2 max|x| of one component; another measure (the
// RotD100 of a pair) or another damping is another row kind beside it.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "response/exact_spectrum.hpp"

namespace fw {

// Where a motion stands at every row.
struct row_standing {
  std::vector<displacement_peak> peaks;  // the place and sign of each row's peak
  std::vector<double> value;             // what is measured [gal]
};

class psa_rows {
 public:
  // Rows at `period` [s] with targets `target` [gal], oscillators of
  // `damping` on a motion sampled at dt [s].
  psa_rows(double dt, std::vector<double> period, std::vector<double> target, double damping);

  std::size_t size() const { return period_.size(); }
  const std::vector<double>& periods() const { return period_; }
  const std::vector<double>& targets() const { return target_; }
  double period(std::size_t i) const { return period_[i]; }
  double target(std::size_t i) const { return target_[i]; }
  double damping() const { return osc_.damping(); }
  // The measure per cm of peak displacement, w^2 [gal/cm].
  double per_cm(std::size_t i) const;
  const exact_oscillators& oscillators() const { return osc_; }

  row_standing evaluate(std::span<const double> acc, int threads) const;
  // The standing of the motion times f: the response scales with it, the
  // peaks stay where they are.
  static void scale(row_standing& s, double f);

 private:
  std::vector<double> period_, target_;
  exact_oscillators osc_;
};

}  // namespace fw
