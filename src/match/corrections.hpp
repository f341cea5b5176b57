// The sizes of an update's wavelets: each chosen row driven to the aim, all
// at once, through the gains of every wavelet on every chosen peak.
#pragma once
#include <vector>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

// The ratio the rows outside the free band are driven to [-]: 1.08 for the
// default band.
double aim_ratio(const fitwave::match_options& o);

class corrections {
 public:
  // For rows on a motion of n samples at dt [s]; `rows` must outlive it.
  corrections(match_rows& rows, std::size_t n, double dt, const fitwave::match_options& o);

  // The wavelet frequency of each row [Hz].
  const std::vector<double>& frequency() const { return frequency_; }

  // The update [gal] that brings each chosen point to the aim, with its end
  // line taken off.
  std::vector<double> update(const chosen_points& chosen, int threads);

 private:
  match_rows& rows_;
  std::size_t n_;
  double dt_, aim_;
  std::vector<double> frequency_;
};

}  // namespace fw
