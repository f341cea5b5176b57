// The zero-period stage: the largest acceleration cycles lowered to a level,
// each in place, and nothing else of the motion touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "match/zero_period.hpp"

namespace {

double peak(const std::vector<double>& a) {
  double p = 0.0;
  for (double x : a) p = std::max(p, std::fabs(x));
  return p;
}

// Cycles above the level come down to it and keep their sign and zero
// crossings; samples outside a lowered cycle are not touched.
TEST(ZeroPeriod, LowersOnlyTheCyclesAboveTheLevel) {
  struct motion_case {
    const char* what;
    std::vector<double> acc;
    double level;
    int lowered;  // cycles lowered; -1: some
  };
  const double dt = 0.01, pi = std::numbers::pi;
  std::vector<motion_case> cases;
  {  // a 5 Hz sine whose third and sixth half-cycles are twice as large
    std::vector<double> a;
    for (int k = 0; k <= 300; ++k) {
      const double t = k * dt;
      a.push_back(100.0 * std::sin(2.0 * pi * 5.0 * t) * (((t > 0.2 && t < 0.3) || (t > 0.5 && t < 0.6)) ? 2.0 : 1.0));
    }
    cases.push_back({"two large half-cycles", a, 115.0, 2});
  }
  {  // a 30 Hz burst riding on the crest of a 1 Hz wave
    std::vector<double> a;
    for (int k = 0; k <= 400; ++k) {
      const double t = k * dt;
      a.push_back(100.0 * std::sin(2.0 * pi * t) + 80.0 * std::sin(2.0 * pi * 30.0 * t) * std::exp(-std::pow((t - 0.25) / 0.03, 2)));
    }
    cases.push_back({"a spike on a slow wave", a, 120.0, -1});
  }
  cases.push_back({"nothing above", std::vector<double>{0.0, 50.0, -80.0, 10.0, 0.0}, 100.0, 0});
  cases.push_back({"one sample", std::vector<double>{0.0, 20.0, 300.0, 20.0, 0.0, -20.0}, 100.0, 1});
  for (const motion_case& c : cases) {
    std::vector<double> a = c.acc;
    const int lowered = fw::lower_peak_cycles(a, c.level);
    if (c.lowered >= 0) EXPECT_EQ(lowered, c.lowered) << c.what;
    else EXPECT_GT(lowered, 0) << c.what;
    EXPECT_LE(peak(a), c.level * (1.0 + 1e-12)) << c.what;
    if (c.lowered != 0) EXPECT_GT(peak(a), 0.97 * c.level) << c.what;  // lowered to the level, not beyond
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_GE(a[k] * c.acc[k], 0.0) << c.what << ": sample " << k << " changed sign";
      EXPECT_LE(std::fabs(a[k]), std::fabs(c.acc[k])) << c.what << ": sample " << k << " grew";
    }
  }
  // The slow wave away from the burst is as it was.
  std::vector<double> a = cases[1].acc;
  fw::lower_peak_cycles(a, cases[1].level);
  for (std::size_t k = 40; k < a.size(); ++k) EXPECT_EQ(a[k], cases[1].acc[k]) << k;
}

}  // namespace
