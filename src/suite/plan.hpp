// A suite's plan: what it makes, and whether it can be made at all.
#pragma once
#include "fitwave/fitwave.hpp"

namespace fw {

// Refuses, with fitwave::error (status 1) and the likely mistake named, a
// plan no motion of which could be made: see fitwave::suite.
void check_plan(const fitwave::suite_plan& plan);

// The target's period range [s], which the checks' ranges lie in.
fitwave::period_range whole_range(const fitwave::suite_plan& plan);

}  // namespace fw
