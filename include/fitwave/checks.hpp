// fitwave's checks of a response spectrum against its target: one set, which
// fitwave-report, the matching's stop rule, fitwave-suite and the Python
// module all go through. Ratios are spectrum over target [-]; periods [s].
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fitwave {

// The limits of the checks. The initializers are the defaults of every
// command and of the matching; nothing else states them.
struct check_limits {
  double band_low = 0.90, band_high = 1.30;  // band: every ratio within them [-]
  int band_max_below = 9;                    //   and at most this many adjacent periods below the target
  double floor = 0.90;                       // floor: no ratio below it [-]
  double mean = 1.0;                         // mean: mean spectrum over mean target at least this [-]
  double suite_mean = 1.0;                   // suite mean: a suite's mean spectrum over the target [-]
  double correlation = 0.3;                  // largest |r| of two motions of a suite without a warning [-]
};

// One period of a comparison: the computed ordinate and the target's.
struct spectrum_sample {
  double period = 0.0;    // [s]
  double computed = 0.0;  // [gal]
  double target = 0.0;    // [gal]
};

struct period_range {
  double from = 0.0, to = 0.0;  // [s]
};

// A check of a response spectrum against the target over a period range.
struct spectrum_check {
  std::string name;   // the check's name in the set: band, floor, mean; suite mean
  std::string rule;   // the rule in words, with its limits
  bool pass = false;
  double from = 0.0, to = 0.0;                // period range checked [s]
  int points = 0;                             // periods inside the range
  double min_ratio = 0.0, min_period = 0.0;   // lowest spectrum/target [-] and its period [s]
  double max_ratio = 0.0, max_period = 0.0;   // highest [-] and its period [s]
  int longest_below = 0;                      // band: most adjacent periods below the target
  double below_from = 0.0, below_to = 0.0;    //   and where that run lies [s]
  double mean_ratio = 0.0;                    // mean: mean spectrum over mean target [-]
  std::string failure;                        // why it failed, empty when it passed
};

// A check of the set: what it is called, where its rule comes from, over
// which periods it runs and how it is evaluated.
struct check_kind {
  std::string_view name;    // key in results, manifests and plot data: "band"
  std::string_view title;   // heading in reports: "Band (nuclear practice)"
  std::string_view source;  // the practice or clause the rule comes from
  // The range given a fundamental period t1: t1_from t1 .. t1_to t1 [-];
  // both 0: the whole range whatever t1.
  double t1_from = 0.0, t1_to = 0.0;
  double (*lower)(const check_limits&);  // the limit the lowest ratio is held against [-]
  double (*upper)(const check_limits&);  // the limit the highest ratio is held against [-]
  bool counts_run_below = false;         // reports the longest run below the target
  bool compares_means = false;           // reports the mean spectrum over the mean target
  // The check over the samples inside `range`, whose targets are above 0.
  spectrum_check (*evaluate)(std::span<const spectrum_sample> samples, period_range range,
                             const check_limits& limits);
};

// The checks of one motion, in the order they are reported: band, floor, mean.
std::span<const check_kind> motion_checks();

// The check of a suite's mean spectrum against suite_mean × target.
const check_kind& suite_mean_check();

// The check named `name` (a motion's or the suite mean), or nullptr.
const check_kind* find_check(std::string_view name);

// The range of check `kind` inside `whole` [s]: the whole, or the part that
// fundamental period t1 [s] gives it.
period_range check_range(const check_kind& kind, period_range whole, std::optional<double> t1);

// Every check of one motion on `samples`, each over its check_range.
std::vector<spectrum_check> check_motion(std::span<const spectrum_sample> samples, period_range whole,
                                         std::optional<double> t1, const check_limits& limits);

// The limits the matching stops at: the same checks, every ratio limit
// tightened by `margin` [-] (the mean excepted: the margin is on single
// ordinates) and at most `max_below` adjacent periods below the target.
check_limits tightened(const check_limits& limits, double margin, int max_below);

// The correlation of a suite's motions: its title and its rule in words.
std::string_view correlation_title();
std::string correlation_rule(const check_limits& limits);

}  // namespace fitwave
