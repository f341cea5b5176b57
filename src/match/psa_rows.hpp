// Rows of the pseudo-acceleration w^2 max|x| of one component, at one
// damping ratio, by the exact response.
#pragma once
#include <vector>

#include "match/impulse_responses.hpp"
#include "match/rows.hpp"

namespace fw {

class psa_rows final : public match_rows {
 public:
  // Rows at `period` [s] with targets `target` [gal], oscillators of
  // `damping` on a motion of n samples at dt [s].
  psa_rows(double dt, std::size_t n, std::vector<double> period, std::vector<double> target, double damping);

  double damping(std::size_t) const override { return osc_.damping(); }
  row_standing evaluate(std::span<const double> acc, int threads) const override;
  double value_at(std::size_t i, const displacement_peak& p) const override { return per_cm(i) * p.sd; }
  std::vector<displacement_peak> excursions_above(std::size_t i, std::span<const double> acc,
                                                  double level) const override;
  std::vector<double> gains(const chosen_points& chosen, std::span<const placed_wavelet> waves, std::size_t n,
                            int threads) override;

 private:
  double per_cm(std::size_t i) const;  // w^2 [gal/cm]

  exact_oscillators osc_;
  impulse_responses impulses_;  // grown as later peaks need them
};

}  // namespace fw
