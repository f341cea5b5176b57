/*
 * Tests the three per-motion checks, band, floor and mean, on synthetic 20-point spectra set as
 * ratios to a flat 100 gal target. It also covers how their failure messages print figures near a
 * limit. The CheckSet tests cover how each check's period range follows from t1 and the order
 * check_motion reports in. They also cover how tightened() narrows the limits for the stop rule
 * and how the rule texts are built from those limits.
 */
#include "checks/rules.hpp"
#include "fitwave/checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A target of 100 gal at periods 0.1, 0.2, ... 2.0 s, the computed spectrum
// given as ratios, with some overridden.
std::vector<fitwave::spectrum_sample> spectrum(double ratio, std::vector<std::pair<int, double>> changes = {}) {
  // Index k holds period 0.1 (k + 1) s, so index 4 is 0.5 s and index 19 is 2.0 s; changes
  // overwrite the computed value only.
  std::vector<fitwave::spectrum_sample> s;
  for (int i = 1; i <= 20; ++i) s.push_back({0.1 * i, 100.0 * ratio, 100.0});
  for (auto [i, q] : changes) s[i].computed = 100.0 * q;
  return s;
}

// Sets count consecutive indices, starting at from, to ratio q.
std::vector<std::pair<int, double>> run_below(int from, int count, double q) {
  std::vector<std::pair<int, double>> c;
  for (int i = from; i < from + count; ++i) c.push_back({i, q});
  return c;
}

struct band_case {
  const char* what;
  std::vector<fitwave::spectrum_sample> s;
  double from, to;
  bool pass;
  double min_ratio, min_period;
  int longest_below;
};

TEST(Tolerance, BandCheck) {
  // run_below(5, 10, q) spans 0.6 to 1.5 s, one point past the limit of 9. In the two-run case,
  // index 7 at 1.05 splits 0.3–0.7 s from 0.9–1.3 s. min_period is the first lowest point. A high
  // point alone leaves min_ratio 1.0 at 0.1 s.
  const band_case cases[] = {
      {"on the target", spectrum(1.0), 0.1, 2.0, true, 1.0, 0.1, 0},
      {"9 adjacent below are allowed", spectrum(1.05, run_below(5, 9, 0.95)), 0.1, 2.0, true, 0.95, 0.6, 9},
      {"10 adjacent below are not", spectrum(1.05, run_below(5, 10, 0.95)), 0.1, 2.0, false, 0.95, 0.6, 10},
      {"two runs of 5 are not one of 10", spectrum(1.05, [] {
         auto c = run_below(2, 5, 0.95);
         auto d = run_below(8, 5, 0.95);
         c.insert(c.end(), d.begin(), d.end());
         return c;
       }()), 0.1, 2.0, true, 0.95, 0.3, 5},
      {"one point under 90 %", spectrum(1.0, {{7, 0.89}}), 0.1, 2.0, false, 0.89, 0.8, 1},
      {"one point over 130 %", spectrum(1.0, {{3, 1.31}}), 0.1, 2.0, false, 1.0, 0.1, 0},
      {"the bad point outside the range", spectrum(1.0, {{19, 0.5}}), 0.1, 1.9, true, 1.0, 0.1, 0},
  };
  for (const band_case& c : cases) {
    // Arguments: range, lowest ratio 0.9, highest 1.3, and at most 9 adjacent points below the
    // target.
    const fitwave::spectrum_check r = fw::band_check(c.s, {c.from, c.to}, 0.9, 1.3, 9);
    EXPECT_EQ(r.pass, c.pass) << c.what << ": " << r.failure;
    EXPECT_NEAR(r.min_ratio, c.min_ratio, 1e-12) << c.what;
    EXPECT_NEAR(r.min_period, c.min_period, 1e-12) << c.what;
    EXPECT_EQ(r.longest_below, c.longest_below) << c.what;
    EXPECT_EQ(r.failure.empty(), c.pass) << c.what;
  }
  const fitwave::spectrum_check high = fw::band_check(spectrum(1.0, {{3, 1.31}}), {0.1, 2.0}, 0.9, 1.3, 9);
  EXPECT_NEAR(high.max_ratio, 1.31, 1e-12);
  EXPECT_NEAR(high.max_period, 0.4, 1e-12);
  // below_from and below_to are the first and last periods of the longest run below.
  const fitwave::spectrum_check run = fw::band_check(spectrum(1.05, run_below(5, 10, 0.95)), {0.1, 2.0}, 0.9, 1.3, 9);
  EXPECT_NEAR(run.below_from, 0.6, 1e-12);
  EXPECT_NEAR(run.below_to, 1.5, 1e-12);
}

TEST(Tolerance, FloorCheck) {
  struct floor_case {
    const char* what;
    std::vector<fitwave::spectrum_sample> s;
    double from, to;
    bool pass;
  };
  // Both limit and range ends are inclusive: 0.9 exactly passes, and a range starting at 0.5 s
  // takes the 0.5 s point.
  const floor_case cases[] = {
      {"exactly 90 %", spectrum(1.0, {{4, 0.9}}), 0.1, 2.0, true},
      {"just under 90 %", spectrum(1.0, {{4, 0.899}}), 0.1, 2.0, false},
      {"under 90 % outside the range", spectrum(1.0, {{4, 0.5}}), 0.6, 2.0, true},
      {"range ends on the low point", spectrum(1.0, {{4, 0.5}}), 0.5, 2.0, false},
  };
  for (const floor_case& c : cases)
    EXPECT_EQ(fw::floor_check(c.s, {c.from, c.to}, 0.9).pass, c.pass) << c.what;
}

TEST(Tolerance, MeanCheckComparesTheMeans) {
  // Half the range at 80 %, half at 120 %: the means are equal though no point is.
  std::vector<fitwave::spectrum_sample> s = spectrum(0.8);
  for (int i = 10; i < 20; ++i) s[i].computed = 120.0;
  fitwave::spectrum_check r = fw::mean_check(s, {0.1, 2.0}, 1.0);
  EXPECT_TRUE(r.pass) << r.failure;
  EXPECT_NEAR(r.mean_ratio, 1.0, 1e-12);
  EXPECT_NEAR(r.min_ratio, 0.8, 1e-12);
  // Over the low half alone it fails.
  r = fw::mean_check(s, {0.1, 1.0}, 1.0);
  EXPECT_FALSE(r.pass);
  EXPECT_NEAR(r.mean_ratio, 0.8, 1e-12);
  // Means, not mean ratios: a high target weighs more.
  std::vector<fitwave::spectrum_sample> t = {{0.2, 90.0, 100.0}, {0.3, 20.0, 10.0}};
  EXPECT_NEAR(fw::mean_check(t, {0.1, 1.0}, 1.0).mean_ratio, 110.0 / 110.0, 1e-12);
}

// No sample lies in 3 to 4 s, so every check fails with zero points instead of passing vacuously.
TEST(Tolerance, EmptyRangeFails) {
  for (const fitwave::spectrum_check& r : {fw::band_check(spectrum(1.0), {3.0, 4.0}, 0.9, 1.3, 9),
                                     fw::floor_check(spectrum(1.0), {3.0, 4.0}, 0.9),
                                     fw::mean_check(spectrum(1.0), {3.0, 4.0}, 1.0)}) {
    EXPECT_FALSE(r.pass) << r.name;
    EXPECT_EQ(r.points, 0) << r.name;
    EXPECT_NE(r.failure.find("no period"), std::string::npos) << r.name;
  }
}

// A failure shows its figure on the same side of the limit as the value: a
// mean ratio of 0.9997 is not shown as "1.000, below 1", and a limit of
// 0.925 not as 0.93.
TEST(Tolerance, FailureFiguresStandOnTheirSideOfTheLimit) {
  struct message_case {
    const char* what;
    fitwave::spectrum_check r;
    const char* text;
  };
  std::vector<fitwave::spectrum_sample> mean = spectrum(1.0);
  // One point lowered by 0.6 gal out of a 2000 gal sum gives 1999.4 / 2000 = 0.9997. The message
  // keeps enough digits that the figure does not round onto the limit.
  mean[0].computed = 100.0 - 20 * 0.03;  // mean ratio 0.9997
  const message_case cases[] = {
      {"mean just under 1", fw::mean_check(mean, {0.1, 2.0}, 1.0), "the ratio of the means is 0.9997, below 1"},
      {"floor just under 0.9", fw::floor_check(spectrum(1.0, {{4, 0.89996}}), {0.1, 2.0}, 0.9),
       "0.89996 at 0.5000 s is below 0.9"},
      {"band just over 1.3", fw::band_check(spectrum(1.0, {{7, 1.30004}}), {0.1, 2.0}, 0.9, 1.3, 9),
       "1.30004 at 0.8000 s is above 1.3"},
      {"limit of three decimals", fw::floor_check(spectrum(1.0, {{4, 0.92}}), {0.1, 2.0}, 0.925),
       "0.920 at 0.5000 s is below 0.925"},
      {"clear miss keeps three decimals", fw::floor_check(spectrum(1.0, {{4, 0.5}}), {0.1, 2.0}, 0.9),
       "0.500 at 0.5000 s is below 0.9"},
  };
  for (const message_case& c : cases) {
    EXPECT_FALSE(c.r.pass) << c.what;
    EXPECT_EQ(c.r.failure, c.text) << c.what;
  }
}

}  // namespace

namespace {

// The set: each check over its own range, the stop rule's limits, the
// defaults as the commands state them.
TEST(CheckSet, RangesFromTheFundamentalPeriod) {
  struct range_case {
    const char* name;
    std::optional<double> t1;
    double from, to;
  };
  // Band always spans the whole range. Floor and suite mean span 0.2 t1 to 2 t1: for t1 = 0.4,
  // 0.08 to 0.8, clipped to 0.1. Mean spans 0.2 t1 to 1.5 t1: t1 = 2 gives 0.4 to 3.0, clipped to
  // 2.0.
  const range_case cases[] = {
      {"band", 0.5, 0.1, 2.0},  // the whole range whatever t1
      {"floor", std::nullopt, 0.1, 2.0},
      {"floor", 0.4, 0.1, 0.8},  // 0.08 .. 0.8 s, clipped to the range
      {"mean", 0.4, 0.1, 0.6},
      {"mean", 2.0, 0.4, 2.0},
      {"suite mean", 0.4, 0.1, 0.8},
  };
  for (const range_case& c : cases) {
    const fitwave::check_kind* k = fitwave::find_check(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    const fitwave::period_range r = fitwave::check_range(*k, {0.1, 2.0}, c.t1);
    EXPECT_DOUBLE_EQ(r.from, c.from) << c.name;
    EXPECT_DOUBLE_EQ(r.to, c.to) << c.name;
  }
  EXPECT_EQ(fitwave::find_check("correlation"), nullptr);
}

TEST(CheckSet, OneMotionInReportOrder) {
  // A point at 0.3 s under 90 %: band and floor fail on the whole range; with
  // t1 = 2 s the floor starts at 0.4 s and passes, the band does not.
  const std::vector<fitwave::spectrum_sample> s = spectrum(1.05, {{2, 0.85}});
  // Report order is band, floor, mean. The mean passes at (19 × 1.05 + 0.85) / 20 = 1.04. With t1
  // = 2 s the floor starts at 0.4 s, past the 0.3 s point.
  std::vector<fitwave::spectrum_check> c = fitwave::check_motion(s, {0.1, 2.0}, std::nullopt, {});
  ASSERT_EQ(c.size(), fitwave::motion_checks().size());
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].name, fitwave::motion_checks()[i].name);
  EXPECT_FALSE(c[0].pass);
  EXPECT_FALSE(c[1].pass);
  EXPECT_TRUE(c[2].pass);
  c = fitwave::check_motion(s, {0.1, 2.0}, 2.0, {});
  EXPECT_FALSE(c[0].pass);
  EXPECT_TRUE(c[1].pass) << c[1].failure;
  EXPECT_DOUBLE_EQ(c[1].from, 0.4);
}

TEST(CheckSet, StopRuleTightensTheRatioLimits) {
  const fitwave::check_limits d;
  // Lows rise and the high falls by the margin. A run limit above the default leaves the default,
  // as 20 does below.
  const fitwave::check_limits t = fitwave::tightened(d, 0.05, 5);
  EXPECT_DOUBLE_EQ(t.band_low, d.band_low + 0.05);
  EXPECT_DOUBLE_EQ(t.band_high, d.band_high - 0.05);
  EXPECT_EQ(t.band_max_below, 5);
  EXPECT_DOUBLE_EQ(t.floor, d.floor + 0.05);
  EXPECT_EQ(t.mean, d.mean);  // a mean is not a single ordinate
  EXPECT_EQ(fitwave::tightened(d, 0.0, 20).band_max_below, d.band_max_below);
  // A spectrum 0.93 at one point passes the checks but not the stop rule.
  const std::vector<fitwave::spectrum_sample> s = spectrum(1.05, {{4, 0.93}});
  for (const fitwave::spectrum_check& c : fitwave::check_motion(s, {0.1, 2.0}, std::nullopt, d))
    EXPECT_TRUE(c.pass) << c.name;
  EXPECT_FALSE(fitwave::check_motion(s, {0.1, 2.0}, std::nullopt, t)[0].pass);
}

TEST(CheckSet, RulesStateTheirLimits) {
  fitwave::check_limits l;
  l.band_low = 0.8;
  l.band_max_below = 4;
  // The band text follows the changed limits, 80 % and 4. The floor text keeps the default 90 %.
  const std::vector<fitwave::spectrum_check> c = fitwave::check_motion(spectrum(1.0), {0.1, 2.0}, std::nullopt, l);
  EXPECT_EQ(c[0].rule, "every point within 80 % to 130 % of the target, at most 4 adjacent points below it");
  EXPECT_EQ(c[1].rule, "no point below 90 % of the target");
  EXPECT_EQ(fitwave::correlation_rule(l),
            "Pearson's r of two accelerations over their common time axis, a warning above 0.3");
}

}  // namespace
