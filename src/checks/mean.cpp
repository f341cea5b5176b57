// Mean (ASCE 7 style): the mean spectrum over the range against the mean
// target over the same periods; means, not a mean of ratios, so that a high
// target weighs more.
#include "checks/ratios.hpp"
#include "checks/rules.hpp"

namespace fw {

fitwave::spectrum_check mean_check(std::span<const fitwave::spectrum_sample> all, fitwave::period_range range,
                                   double min_ratio) {
  fitwave::spectrum_check r;
  r.name = "mean";
  r.rule = "mean of the spectrum not below " + percent(min_ratio) + " of the mean target";
  r.from = range.from;
  r.to = range.to;
  const std::vector<fitwave::spectrum_sample> s = in_range(all, range);
  if (!survey(s, r)) return r;
  double sum_c = 0.0, sum_t = 0.0;
  for (const fitwave::spectrum_sample& p : s) sum_c += p.computed, sum_t += p.target;
  r.mean_ratio = sum_c / sum_t;
  r.pass = r.mean_ratio >= min_ratio;
  if (!r.pass) r.failure = means_below(r.mean_ratio, min_ratio);
  return r;
}

}  // namespace fw
