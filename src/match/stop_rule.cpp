/*
 * Decides whether the matching may stop. The rows' current values go through the same checks as
 * the result, with the limits tightened by the margin once, at construction. The checks' results
 * are then folded into one iteration summary.
 */
#include "match/stop_rule.hpp"

#include <algorithm>
#include <vector>

#include "match/verdict.hpp"

namespace fw {

stop_rule::stop_rule(fitwave::period_range whole, const fitwave::match_options& o)
    : whole_(whole), t1_(o.t1), limits_(fitwave::tightened(o.limits, o.margin, o.margin_below)) {}

standing_verdict stop_rule::stand(const match_rows& rows, const row_standing& now) const {
  const std::vector<fitwave::spectrum_check> checks =
      fitwave::check_motion(spectrum_samples(rows.periods(), now.value, rows.targets()), whole_, t1_, limits_);
  standing_verdict v;
  fitwave::match_iteration& m = v.iteration;
  // The extremes over every check's range (the first check's where they tie),
  // the longest run below and the ratio of the means.
  bool first = true;
  for (std::size_t c = 0; c < checks.size(); ++c) {
    const fitwave::spectrum_check& k = checks[c];
    // A check with no periods adds no extremes, but done still looks at its pass.
    if (k.points == 0) continue;
    if (first || k.min_ratio < m.min_ratio) m.min_ratio = k.min_ratio, m.min_period = k.min_period;
    if (first || k.max_ratio > m.max_ratio) m.max_ratio = k.max_ratio, m.max_period = k.max_period;
    first = false;
    m.longest_below = std::max(m.longest_below, k.longest_below);
    // The index c must line up with motion_checks(), the list the checks come in.
    if (fitwave::motion_checks()[c].compares_means) m.mean_ratio = k.mean_ratio;
  }
  v.done = std::all_of(checks.begin(), checks.end(), [](const fitwave::spectrum_check& k) { return k.pass; });
  return v;
}

}  // namespace fw
