// An update applied with step control: halved while it makes the worst
// ratio outside the free band worse; the end brought back to rest each time.
#pragma once
#include <vector>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

struct stepped_motion {
  std::vector<double> acc;  // [gal]
  row_standing standing;
  double step = 0.0;        // the fraction of the update kept: 1, 1/2, 1/4 or 1/8 [-]
};

stepped_motion apply_with_step_control(const match_rows& rows, const std::vector<double>& acc,
                                       const row_standing& now, const std::vector<double>& update, double dt,
                                       const fitwave::match_options& o);

}  // namespace fw
