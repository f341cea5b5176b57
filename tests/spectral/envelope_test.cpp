/*
 * These tests pin build_envelope's values around the branch points of modes 0 and 1. Each envelope
 * rises from zero, holds at 1 on a plateau and then decays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spectral/envelope.hpp"

namespace {

const double DT = static_cast<double>(0.01f);

TEST(Envelope, ValuesAtTheBranchesOfModeZero) {
  std::vector<double> e(8192);
  // Sample times carry the float rounding of the step, which is why samples 500 and 2500 fall just
  // below the branch times and take exact values from the earlier branch.
  fw::build_envelope(e.data(), 0, DT, 8192);
  EXPECT_EQ(e[0], 0.0);
  EXPECT_EQ(e[1], 3.999999821186068e-06);
  EXPECT_EQ(e[500], 0.9999999552965169);  // t just below 5 s is still rising
  EXPECT_EQ(e[501], 1.0);
  EXPECT_EQ(e[2500], 1.0);                // t just below 25 s is still on the plateau
  EXPECT_NEAR(e[2501], 0.9993402546264497, 1e-16);
  EXPECT_NEAR(e[5999], 0.09932679564268507, 1e-16);
  EXPECT_NEAR(e[8191], 0.023375662573644776, 1e-17);
}

// Mode 1 holds at 1 up to sample 3500, and its value near 0.1 comes at sample 11999, where mode 0
// reaches it by sample 5999.
TEST(Envelope, ModeOneDecaysLaterAndSlower) {
  std::vector<double> e(16384);
  fw::build_envelope(e.data(), 1, DT, 16384);
  EXPECT_EQ(e[3500], 1.0);
  EXPECT_LT(e[3501], 1.0);
  EXPECT_NEAR(e[11999], 0.10078860381678248, 1e-16);
  EXPECT_NEAR(e[16383], 0.030856434045779032, 1e-17);
}

}  // namespace
