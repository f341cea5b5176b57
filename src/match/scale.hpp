// The matching's scale of its start: one constant, before any wavelet.
#pragma once
#include <span>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

// Scales `acc` [gal] and its standing `now` to the target as a whole and
// gives the factor [-]. Throws fitwave::error (status 1) for a start at rest.
double scale_to_target(const match_rows& rows, row_standing& now, std::span<double> acc,
                       const fitwave::match_options& o);

}  // namespace fw
