// Statistics of a suite: its mean spectrum and how alike its motions are.
#pragma once
#include <span>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

// Mean and sample standard deviation, period by period, of spectra of equal
// length [gal]; the deviation is 0 for a single spectrum.
void spectrum_statistics(const std::vector<std::span<const double>>& spectra, std::vector<double>& mean,
                         std::vector<double>& sd);

// Pearson's correlation coefficient [-] of two accelerograms over their
// common time axis: from 0 to the end of the longer one, the shorter one
// taken as zero after its end. When their intervals differ, the coarser one
// is read linearly between its samples at the finer one's times. 0 when
// either is zero throughout.
double motion_correlation(const fitwave::motion& a, const fitwave::motion& b);

}  // namespace fw
