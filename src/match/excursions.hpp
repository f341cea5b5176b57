// The peaks of one oscillator's response beside its largest: where a
// spectral ordinate above the target has to come down, every excursion of
// the response above the limit has to, or the next one becomes the peak.
#pragma once
#include <span>
#include <vector>

#include "response/exact_spectrum.hpp"

namespace fw {

// The excursions of x of oscillator i over `level` [cm] (stretches where |x|
// stays above it with one sign), each by its largest point on the grid of
// the exact spectrum (samples and the points between them), largest first.
std::vector<displacement_peak> excursions_above(const exact_oscillators& osc, std::size_t i,
                                                std::span<const double> acc, double level);

}  // namespace fw
