// The first stage of the matching: the inputs checked, the periods and
// targets of the rows, and the start padded, resampled and brought to rest at its end.
#pragma once
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

struct prepared_start {
  std::vector<double> period;  // the rows' periods [s], log-spaced over the target's range
  std::vector<double> target;  // target Sa there [gal]
  double padded_before = 0.0, padded_after = 0.0;  // zeros put around a start shorter than the
                                                   //   target's longest period [s]
  int upsampling = 1;          // the start's dt over dt
  double dt = 0.0;             // [s]
  std::vector<double> acc;     // the start resampled to dt, at rest at its end [gal]
  fitwave::motion_measures before;  // of the start as given
};

// Throws fitwave::error (status 1) for inputs fitwave::match refuses.
prepared_start prepare_start(const fitwave::motion& start, const fitwave::target_spectrum& target,
                             const fitwave::match_options& o);

}  // namespace fw
