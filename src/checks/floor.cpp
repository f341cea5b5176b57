// Floor (Eurocode 8 style): no ratio below the floor.
#include "checks/ratios.hpp"
#include "checks/rules.hpp"

namespace fw {

fitwave::spectrum_check floor_check(std::span<const fitwave::spectrum_sample> all, fitwave::period_range range,
                                    double floor) {
  fitwave::spectrum_check r;
  r.name = "floor";
  r.rule = "no point below " + percent(floor) + " of the target";
  r.from = range.from;
  r.to = range.to;
  const std::vector<fitwave::spectrum_sample> s = in_range(all, range);
  if (!survey(s, r)) return r;
  // A minimum ratio equal to the floor passes. The failure names the ratio and period of the
  // minimum found by survey.
  r.pass = r.min_ratio >= floor;
  if (!r.pass) r.failure = below_limit(r.min_ratio, r.min_period, floor);
  return r;
}

}  // namespace fw
