// Which rows an update corrects, and at which points of their response.
#pragma once
#include <span>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

// The rows outside the free band, worst first against `aim` [-], thinned so
// that no two are near-duplicates, each at its peak; a row that the last
// update left above the band (`was_above`) also at its next largest
// excursions above the band. `frequency` [Hz]: each row's wavelet.
chosen_points choose_rows(const match_rows& rows, const row_standing& now, std::span<const double> acc,
                          std::span<const char> was_above, std::span<const double> frequency, double aim,
                          const fitwave::match_options& o);

}  // namespace fw
