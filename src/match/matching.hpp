// The matching of a motion to a target spectrum (fitwave::match).
#pragma once
#include "fitwave/fitwave.hpp"

namespace fw {

fitwave::match_result match_motion(const fitwave::motion& start, const fitwave::target_spectrum& target,
                                   const fitwave::match_options& options);

}  // namespace fw
