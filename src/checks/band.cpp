// Band (nuclear practice): every ratio inside the band, and no long run of
// periods below the target.
#include <string>
#include <vector>

#include "checks/ratios.hpp"
#include "checks/rules.hpp"
#include "core/text_format.hpp"

namespace fw {

// Name, rule and range are set before survey, so a range with no period still reports them along
// with its failure.
fitwave::spectrum_check band_check(std::span<const fitwave::spectrum_sample> all, fitwave::period_range range,
                                   double low, double high, int max_adjacent_below) {
  fitwave::spectrum_check r;
  r.name = "band";
  r.rule = "every point within " + percent(low) + " to " + percent(high) + " of the target, at most " +
           std::to_string(max_adjacent_below) + " adjacent points below it";
  r.from = range.from;
  r.to = range.to;
  const std::vector<fitwave::spectrum_sample> s = in_range(all, range);
  if (!survey(s, r)) return r;
  int run = 0;
  // run counts the consecutive periods below the target. When it sets a new longest, the run
  // starts at index i + 1 - run. For example, if indices 3, 4 and 5 are below, then at i = 5 run
  // is 3 and the run goes from s[3] to s[5].
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].computed < s[i].target) {
      ++run;
      if (run > r.longest_below) {
        r.longest_below = run;
        r.below_from = s[i + 1 - run].period;
        r.below_to = s[i].period;
      }
    } else {
      run = 0;
    }
  }
  std::vector<std::string> why;
  if (r.min_ratio < low) why.push_back(below_limit(r.min_ratio, r.min_period, low));
  if (r.max_ratio > high) why.push_back(above_limit(r.max_ratio, r.max_period, high));
  if (r.longest_below > max_adjacent_below)
    why.push_back(format("%d adjacent points below the target (%.4f to %.4f s)", r.longest_below,
                         r.below_from, r.below_to));
  // All broken conditions are reported, joined with "; ".
  for (std::size_t i = 0; i < why.size(); ++i) r.failure += (i ? "; " : "") + why[i];
  r.pass = why.empty();
  return r;
}

}  // namespace fw
