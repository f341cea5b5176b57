#include "match/tolerance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target of 100 gal at periods 0.1, 0.2, ... 2.0 s, the computed spectrum
// given as ratios, with some overridden.
std::vector<fw::spectrum_pair> spectrum(double ratio, std::vector<std::pair<int, double>> changes = {}) {
  std::vector<fw::spectrum_pair> s;
  for (int i = 1; i <= 20; ++i) s.push_back({0.1 * i, 100.0 * ratio, 100.0});
  for (auto [i, q] : changes) s[i].computed = 100.0 * q;
  return s;
}

std::vector<std::pair<int, double>> run_below(int from, int count, double q) {
  std::vector<std::pair<int, double>> c;
  for (int i = from; i < from + count; ++i) c.push_back({i, q});
  return c;
}

struct band_case {
  const char* what;
  std::vector<fw::spectrum_pair> s;
  double from, to;
  bool pass;
  double min_ratio, min_period;
  int longest_below;
};

TEST(Tolerance, BandCheck) {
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
    const fw::check_result r = fw::band_check(c.s, c.from, c.to, 0.9, 1.3, 9);
    EXPECT_EQ(r.pass, c.pass) << c.what << ": " << r.failure;
    EXPECT_NEAR(r.min_ratio, c.min_ratio, 1e-12) << c.what;
    EXPECT_NEAR(r.min_period, c.min_period, 1e-12) << c.what;
    EXPECT_EQ(r.longest_below, c.longest_below) << c.what;
    EXPECT_EQ(r.failure.empty(), c.pass) << c.what;
  }
  const fw::check_result high = fw::band_check(spectrum(1.0, {{3, 1.31}}), 0.1, 2.0, 0.9, 1.3, 9);
  EXPECT_NEAR(high.max_ratio, 1.31, 1e-12);
  EXPECT_NEAR(high.max_period, 0.4, 1e-12);
  const fw::check_result run = fw::band_check(spectrum(1.05, run_below(5, 10, 0.95)), 0.1, 2.0, 0.9, 1.3, 9);
  EXPECT_NEAR(run.below_from, 0.6, 1e-12);
  EXPECT_NEAR(run.below_to, 1.5, 1e-12);
}

TEST(Tolerance, FloorCheck) {
  struct floor_case {
    const char* what;
    std::vector<fw::spectrum_pair> s;
    double from, to;
    bool pass;
  };
  const floor_case cases[] = {
      {"exactly 90 %", spectrum(1.0, {{4, 0.9}}), 0.1, 2.0, true},
      {"just under 90 %", spectrum(1.0, {{4, 0.899}}), 0.1, 2.0, false},
      {"under 90 % outside the range", spectrum(1.0, {{4, 0.5}}), 0.6, 2.0, true},
      {"range ends on the low point", spectrum(1.0, {{4, 0.5}}), 0.5, 2.0, false},
  };
  for (const floor_case& c : cases)
    EXPECT_EQ(fw::floor_check(c.s, c.from, c.to, 0.9).pass, c.pass) << c.what;
}

TEST(Tolerance, MeanCheckComparesTheMeans) {
  // Half the range at 80 %, half at 120 %: the means are equal though no point is.
  std::vector<fw::spectrum_pair> s = spectrum(0.8);
  for (int i = 10; i < 20; ++i) s[i].computed = 120.0;
  fw::check_result r = fw::mean_check(s, 0.1, 2.0, 1.0);
  EXPECT_TRUE(r.pass) << r.failure;
  EXPECT_NEAR(r.mean_ratio, 1.0, 1e-12);
  EXPECT_NEAR(r.min_ratio, 0.8, 1e-12);
  // Over the low half alone it fails.
  r = fw::mean_check(s, 0.1, 1.0, 1.0);
  EXPECT_FALSE(r.pass);
  EXPECT_NEAR(r.mean_ratio, 0.8, 1e-12);
  // Means, not mean ratios: a high target weighs more.
  std::vector<fw::spectrum_pair> t = {{0.2, 90.0, 100.0}, {0.3, 20.0, 10.0}};
  EXPECT_NEAR(fw::mean_check(t, 0.1, 1.0, 1.0).mean_ratio, 110.0 / 110.0, 1e-12);
}

TEST(Tolerance, EmptyRangeFails) {
  for (const fw::check_result& r : {fw::band_check(spectrum(1.0), 3.0, 4.0, 0.9, 1.3, 9),
                                     fw::floor_check(spectrum(1.0), 3.0, 4.0, 0.9),
                                     fw::mean_check(spectrum(1.0), 3.0, 4.0, 1.0)}) {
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
    fw::check_result r;
    const char* text;
  };
  std::vector<fw::spectrum_pair> mean = spectrum(1.0);
  mean[0].computed = 100.0 - 20 * 0.03;  // mean ratio 0.9997
  const message_case cases[] = {
      {"mean just under 1", fw::mean_check(mean, 0.1, 2.0, 1.0), "the ratio of the means is 0.9997, below 1"},
      {"floor just under 0.9", fw::floor_check(spectrum(1.0, {{4, 0.89996}}), 0.1, 2.0, 0.9),
       "0.89996 at 0.5000 s is below 0.9"},
      {"band just over 1.3", fw::band_check(spectrum(1.0, {{7, 1.30004}}), 0.1, 2.0, 0.9, 1.3, 9),
       "1.30004 at 0.8000 s is above 1.3"},
      {"limit of three decimals", fw::floor_check(spectrum(1.0, {{4, 0.92}}), 0.1, 2.0, 0.925),
       "0.920 at 0.5000 s is below 0.925"},
      {"clear miss keeps three decimals", fw::floor_check(spectrum(1.0, {{4, 0.5}}), 0.1, 2.0, 0.9),
       "0.500 at 0.5000 s is below 0.9"},
  };
  for (const message_case& c : cases) {
    EXPECT_FALSE(c.r.pass) << c.what;
    EXPECT_EQ(c.r.failure, c.text) << c.what;
  }
}

}  // namespace
