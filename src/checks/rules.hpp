// The rules of the checks with their limits given: what each check of the
// set evaluates, and what fitwave-report's options set.
#pragma once
#include <span>

#include "fitwave/checks.hpp"

namespace fw {

// Band (nuclear practice): every ratio from `low` to `high` and no more than
// `max_adjacent_below` adjacent periods below the target.
fitwave::spectrum_check band_check(std::span<const fitwave::spectrum_sample> s, fitwave::period_range range,
                                   double low, double high, int max_adjacent_below);

// Floor (Eurocode 8 style): no ratio below `floor` in the range.
fitwave::spectrum_check floor_check(std::span<const fitwave::spectrum_sample> s, fitwave::period_range range,
                                    double floor);

// Mean (ASCE 7 style): the mean of the computed spectrum over the range is at
// least `min_ratio` times the mean of the target over the same periods.
fitwave::spectrum_check mean_check(std::span<const fitwave::spectrum_sample> s, fitwave::period_range range,
                                   double min_ratio);

// Suite mean: a suite's mean spectrum not below `factor` times the target
// at any period of the range.
fitwave::spectrum_check suite_mean_check(std::span<const fitwave::spectrum_sample> s,
                                         fitwave::period_range range, double factor);

}  // namespace fw
