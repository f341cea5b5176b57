// A suite's plan: what it makes, and whether it can be made at all.
#pragma once
#include "fitwave/fitwave.hpp"

namespace fw {

// Refuses, with fitwave::error (status 1) and the likely mistake named, a
// plan no motion of which could be made: see fitwave::suite.
void check_plan(const fitwave::suite_plan& plan);


// The check ranges [s] of a motion's floor and mean checks and of the suite
// mean: the target's range, or the ones fundamental period t1 gives, clipped
// to the target's range.
struct check_ranges {
  double band_from = 0.0, band_to = 0.0;
  double floor_from = 0.0, floor_to = 0.0;
  double mean_from = 0.0, mean_to = 0.0;
  double suite_from = 0.0, suite_to = 0.0;
};
check_ranges ranges_of(const fitwave::suite_plan& plan);

// The target's period range [s], which the checks' ranges lie in.
fitwave::period_range whole_range(const fitwave::suite_plan& plan);


}  // namespace fw
