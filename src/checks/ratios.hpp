// What every check does with the ratios of spectrum to target: the periods
// in range, their extremes, and a ratio shown against the limit it broke.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "fitwave/checks.hpp"

namespace fw {

// The samples inside the range (with a hair of slack for periods rounded on
// their way through a file) whose target is above zero.
std::vector<fitwave::spectrum_sample> in_range(std::span<const fitwave::spectrum_sample> s,
                                               fitwave::period_range range);

// A check of `name` and `rule` over `range`: its count and extreme ratios.
// False, with the failure said, when no period is in the range.
bool survey(std::span<const fitwave::spectrum_sample> in, fitwave::spectrum_check& c);

// A fraction as a percentage: 0.9 -> "90 %".
std::string percent(double fraction);

// "0.89996 at 0.5000 s is below 0.9", with as many decimals as it takes for
// the figures shown to stand on the same sides as the values.
std::string below_limit(double ratio, double period, double limit);
std::string above_limit(double ratio, double period, double limit);
// "the ratio of the means is 0.9997, below 1"
std::string means_below(double ratio, double limit);

}  // namespace fw
