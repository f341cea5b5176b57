/*
 * Checks a computed spectrum against its target as a band, a floor or a mean over a period range.
 * in_range keeps the pairs inside the range, and survey fills in the count and the extreme ratios,
 * or fails the check when no pair is left. Each check then adds its own test and a failure message
 * whose figures come from beyond.
 */
#include "match/tolerance.hpp"

#include <cstdlib>
#include <utility>

#include "core/text_format.hpp"

namespace fw {

namespace {

// The pairs inside [from, to] (with a hair of slack for periods that were
// rounded on their way through a file) whose target is above zero.
std::vector<spectrum_pair> in_range(const std::vector<spectrum_pair>& s, double from, double to) {
  std::vector<spectrum_pair> out;
  for (const spectrum_pair& p : s)
    if (p.period >= from * (1.0 - 1e-9) && p.period <= to * (1.0 + 1e-9) && p.target > 0.0)
      out.push_back(p);
  return out;
}

// Range, count and the extreme ratios; false when no period is in the range.
bool survey(const std::vector<spectrum_pair>& s, check_result& r) {
  r.points = static_cast<int>(s.size());
  if (s.empty()) {
    r.pass = false;
    r.failure = "no period of the spectrum lies in the range";
    return false;
  }
  // Seeded from the first pair; the strict comparisons below keep the earliest period on ties.
  r.min_ratio = r.max_ratio = s[0].computed / s[0].target;
  r.min_period = r.max_period = s[0].period;
  for (const spectrum_pair& p : s) {
    const double q = p.computed / p.target;
    if (q < r.min_ratio) r.min_ratio = q, r.min_period = p.period;
    if (q > r.max_ratio) r.max_ratio = q, r.max_period = p.period;
  }
  return true;
}

// For example, 0.9 gives "90 %".
std::string pct(double f) { return format("%g %%", f * 100.0); }

// A ratio and the limit it broke, each with as many decimals as it takes for
// the figures shown to stand on the same sides as the values: never "1.000
// ... below 1.00" for 0.9997, nor a limit of 0.925 shown as 0.93. Gives the
// two figures.
std::pair<std::string, std::string> beyond(double ratio, double limit, bool below) {
  const std::string lim = format("%g", limit);
  // The limit is read back from its %g text, so the ratio is compared with the limit as printed.
  const double shown_limit = std::strtod(lim.c_str(), nullptr);
  // Ratio 0.9997 below limit 1: three decimals give 1.000, which is not below 1, so four decimals
  // give 0.9997, which is.
  for (int d = 3; d < 17; ++d) {
    const std::string r = format("%.*f", d, ratio);
    const double shown = std::strtod(r.c_str(), nullptr);
    if (below ? shown < shown_limit : shown > shown_limit) return {r, lim};
  }
  // When no width up to 16 decimals separates them, 17 significant digits are shown.
  return {format("%.17g", ratio), lim};
}

std::string below_limit(double ratio, double period, double limit) {
  const auto [r, l] = beyond(ratio, limit, true);
  return r + format(" at %.4f s is below ", period) + l;
}

std::string above_limit(double ratio, double period, double limit) {
  const auto [r, l] = beyond(ratio, limit, false);
  return r + format(" at %.4f s is above ", period) + l;
}

}  // namespace

check_result band_check(const std::vector<spectrum_pair>& all, double from, double to, double low,
                        double high, int max_adjacent_below) {
  check_result r;
  r.name = "band";
  r.rule = "every point within " + pct(low) + " to " + pct(high) + " of the target, at most " +
           std::to_string(max_adjacent_below) + " adjacent points below it";
  r.from = from;
  r.to = to;
  const std::vector<spectrum_pair> s = in_range(all, from, to);
  if (!survey(s, r)) return r;
  int run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Below means under the target itself, not under low; runs count adjacent pairs in input
    // order.
    if (s[i].computed < s[i].target) {
      ++run;
      // Only a strictly longer run replaces the record, so ties keep the first longest run.
      if (run > r.longest_below) {
        r.longest_below = run;
        // The run ends at i and began run - 1 entries earlier: a run of 3 at i = 7 spans entries 5
        // to 7.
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
  // Every broken limit is reported, joined by semicolons.
  for (std::size_t i = 0; i < why.size(); ++i) r.failure += (i ? "; " : "") + why[i];
  r.pass = why.empty();
  return r;
}

check_result floor_check(const std::vector<spectrum_pair>& all, double from, double to, double floor) {
  check_result r;
  r.name = "floor";
  r.rule = "no point below " + pct(floor) + " of the target";
  r.from = from;
  r.to = to;
  const std::vector<spectrum_pair> s = in_range(all, from, to);
  if (!survey(s, r)) return r;
  // A ratio equal to the floor passes.
  r.pass = r.min_ratio >= floor;
  if (!r.pass) r.failure = below_limit(r.min_ratio, r.min_period, floor);
  return r;
}

check_result mean_check(const std::vector<spectrum_pair>& all, double from, double to, double min_ratio) {
  check_result r;
  r.name = "mean";
  r.rule = "mean of the spectrum not below " + pct(min_ratio) + " of the mean target";
  r.from = from;
  r.to = to;
  const std::vector<spectrum_pair> s = in_range(all, from, to);
  if (!survey(s, r)) return r;
  double sum_c = 0.0, sum_t = 0.0;
  for (const spectrum_pair& p : s) sum_c += p.computed, sum_t += p.target;
  // A ratio of sums, not a mean of ratios, so larger ordinates weigh more. sum_t is positive
  // because in_range drops non-positive targets and survey left at least one pair.
  r.mean_ratio = sum_c / sum_t;
  r.pass = r.mean_ratio >= min_ratio;
  if (!r.pass) {
    const auto [m, l] = beyond(r.mean_ratio, min_ratio, true);
    r.failure = "the ratio of the means is " + m + ", below " + l;
  }
  return r;
}

fitwave::spectrum_check public_check(const check_result& c) {
  fitwave::spectrum_check s;
  s.name = c.name;
  s.rule = c.rule;
  s.pass = c.pass;
  s.from = c.from;
  s.to = c.to;
  s.points = c.points;
  s.min_ratio = c.min_ratio;
  s.min_period = c.min_period;
  s.max_ratio = c.max_ratio;
  s.max_period = c.max_period;
  s.longest_below = c.longest_below;
  s.mean_ratio = c.mean_ratio;
  s.failure = c.failure;
  return s;
}

}  // namespace fw
