// The set of checks: each one's name, title, source, range and rule, for
// every command and the matching to go through.
#include <algorithm>
#include <array>

#include "checks/rules.hpp"
#include "fitwave/checks.hpp"

namespace fitwave {

namespace {

using samples = std::span<const spectrum_sample>;

// Each entry gives a name, a title, a source, two factors of T1 for its range, getters for its
// lower and upper limit, two flags, and its evaluator. Band's factors of 0 make check_range give
// it the whole range.
const std::array<check_kind, 3> one_motion = {{
    {"band", "Band (nuclear practice)", "nuclear practice", 0.0, 0.0,
     [](const check_limits& l) { return l.band_low; }, [](const check_limits& l) { return l.band_high; }, true,
     false,
     [](samples s, period_range r, const check_limits& l) {
       return fw::band_check(s, r, l.band_low, l.band_high, l.band_max_below);
     }},
    {"floor", "Floor (Eurocode 8 style)", "Eurocode 8 style", 0.2, 2.0,
     [](const check_limits& l) { return l.floor; }, [](const check_limits& l) { return l.floor; }, false, false,
     [](samples s, period_range r, const check_limits& l) { return fw::floor_check(s, r, l.floor); }},
    {"mean", "Mean (ASCE 7 style)", "ASCE 7 style", 0.2, 1.5, [](const check_limits& l) { return l.mean; },
     [](const check_limits& l) { return l.mean; }, false, true,
     [](samples s, period_range r, const check_limits& l) { return fw::mean_check(s, r, l.mean); }},
}};

// Kept out of one_motion, so check_motion never runs it; it is reached through suite_mean_check or
// find_check.
const check_kind suite_mean = {
    "suite mean", "Suite mean", "ASCE 7 style", 0.2, 2.0, [](const check_limits& l) { return l.suite_mean; },
    [](const check_limits& l) { return l.suite_mean; }, false, false,
    [](samples s, period_range r, const check_limits& l) { return fw::suite_mean_check(s, r, l.suite_mean); }};

}  // namespace

std::span<const check_kind> motion_checks() { return one_motion; }

const check_kind& suite_mean_check() { return suite_mean; }

// Looks through the three one-motion checks, then the suite mean; an unknown name gives nullptr.
const check_kind* find_check(std::string_view name) {
  for (const check_kind& k : one_motion)
    if (k.name == name) return &k;
  return name == suite_mean.name ? &suite_mean : nullptr;
}

period_range check_range(const check_kind& kind, period_range whole, std::optional<double> t1) {
  // With no T1, or factors of 0, the whole range is kept.
  if (!t1 || (kind.t1_from == 0.0 && kind.t1_to == 0.0)) return whole;
  // The window is clipped to the whole range. For example, floor with T1 = 0.5 s over 0.02 to 10 s
  // gives 0.1 to 1.0 s. A window outside the whole range ends with from > to; no period then lies
  // in range and the check fails in survey.
  return {std::max(whole.from, kind.t1_from * *t1), std::min(whole.to, kind.t1_to * *t1)};
}

std::vector<spectrum_check> check_motion(std::span<const spectrum_sample> s, period_range whole,
                                         std::optional<double> t1, const check_limits& limits) {
  std::vector<spectrum_check> out;
  // Results come in one_motion order: band, floor, mean.
  for (const check_kind& k : one_motion) out.push_back(k.evaluate(s, check_range(k, whole, t1), limits));
  return out;
}

// The margin narrows the band on both sides and raises the floor: a band of 0.9 to 1.3 with margin
// 0.02 becomes 0.92 to 1.28. max_below can only be lowered. The mean and suite mean limits are
// left unchanged.
check_limits tightened(const check_limits& l, double margin, int max_below) {
  check_limits t = l;
  t.band_low = l.band_low + margin;
  t.band_high = l.band_high - margin;
  t.band_max_below = std::min(l.band_max_below, max_below);
  t.floor = l.floor + margin;
  return t;
}

}  // namespace fitwave
