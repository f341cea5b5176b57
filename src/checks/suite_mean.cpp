// Suite mean: the mean spectrum of a suite's motions held against the target
// at every period, as a floor.
#include "checks/ratios.hpp"
#include "checks/rules.hpp"

namespace fw {

fitwave::spectrum_check suite_mean_check(std::span<const fitwave::spectrum_sample> s,
                                         fitwave::period_range range, double factor) {
  fitwave::spectrum_check r = floor_check(s, range, factor);
  r.name = "suite mean";
  r.rule = "the mean spectrum of the motions not below " + percent(factor) + " of the target";
  return r;
}

}  // namespace fw
