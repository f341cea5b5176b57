/*
 * These tests check how correction_ratio picks, index by index, between the velocity and
 * acceleration ratios of target to computed value. They also check fit_error_of as the
 * root-mean-square deviation of the ratios from one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "response/correction.hpp"

namespace {

// The cases show that a computed value below the floor takes its ratio out of the choice. The
// remaining acceleration ratio is capped at 1: 10/20 gives 0.5, but 10/5 gives 1. A zero target
// gives 0.
TEST(Correction, RatioRulesPerIndex) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    const char* name;
    double target_sv, sv, target_sa, sa, want;
  } cases[] = {
      {"smaller ratio wins", 10, 5, 10, 20, 0.5},
      {"velocity smaller", 10, 20, 10, 5, 0.5},
      {"velocity below floor, acceleration below 1", 10, 0, 10, 20, 0.5},
      {"velocity below floor, acceleration above 1", 10, 0, 10, 5, 1.0},
      {"both below floor", 10, 5e-8, 10, 0, 1.0},
      {"zero target", 0, 3, 0, 4, 0.0},
      {"not-a-number takes velocity", 10, 5, nan, 4, 2.0},
  };
  for (const auto& c : cases) {
    double amp = 3.0, ratio = -1;
    // The amplitude is multiplied by the chosen ratio, so 3.0 becomes 3.0 times the wanted ratio.
    fw::correction_ratio(1, &c.target_sv, &c.sv, &c.target_sa, &c.sa, &amp, &ratio);
    EXPECT_EQ(ratio, c.want) << c.name;
    EXPECT_EQ(amp, 3.0 * c.want) << c.name;
  }
}

TEST(Correction, ErrorIsTheRootMeanSquareDeviationFromOne) {
  double ratio[100];
  for (double& r : ratio) r = 1.0;
  EXPECT_EQ(fw::fit_error_of(ratio, 100), 0.0);
  ratio[17] = 2.0;
  // A single deviation of 1 among 100 ratios gives sqrt(1/100) = 0.1.
  EXPECT_DOUBLE_EQ(fw::fit_error_of(ratio, 100), 0.1);
  ratio[0] = 0.0;  // a zero-target index always contributes 1
  EXPECT_DOUBLE_EQ(fw::fit_error_of(ratio, 100), std::sqrt(2.0 / 100));
}

}  // namespace
