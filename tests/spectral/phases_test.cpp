#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spectral/phases.hpp"

namespace {

TEST(RandomPhases, FixedSeedGivesTheSameOpeningSequenceEveryTime) {
  for (int run = 0; run < 2; ++run) {
    std::int32_t seed = -1;
    EXPECT_EQ(fw::uniform_deviate(seed), 0.41599935f);
    EXPECT_EQ(fw::uniform_deviate(seed), 0.09196489f);
    EXPECT_EQ(fw::uniform_deviate(seed), 0.75641048f);
    std::vector<double> phase(4100, 99.0);
    fw::random_phases(phase.data(), 4098);
    EXPECT_EQ(phase[0], -0.2638958230692623);
    EXPECT_EQ(phase[1], -1.2818801300942706);
    EXPECT_EQ(phase[2], 0.8055373012599887);
    EXPECT_NE(phase[4097], 99.0);  // one index beyond the Nyquist index is filled
    EXPECT_EQ(phase[4098], 99.0);
  }
}

TEST(RandomPhases, DeviatesAndPhasesStayInsideTheirRanges) {
  std::int32_t seed = -1;
  for (int i = 0; i < 200000; ++i) {
    float u = fw::uniform_deviate(seed);
    ASSERT_GE(u, std::ldexp(1.0f, -31));
    ASSERT_LE(u, 1.0f - std::ldexp(1.0f, -23));
  }
  std::vector<double> phase(16386);
  fw::random_phases(phase.data(), 16386);
  for (double p : phase) {
    ASSERT_GT(p, -1.5707963705062866);
    ASSERT_LT(p, 1.5707963705062866);
  }
}

TEST(RecordedPhases, ImpulsesGiveZeroOrLinearPhase) {
  const int nfft = 64;
  std::vector<double> acc(nfft, 0.0), phase(nfft / 2 + 3, 99.0);
  std::vector<fw::cfloat> spec(nfft);
  acc[0] = 5.0;
  fw::recorded_phases(acc.data(), spec.data(), nfft, phase.data(), nfft / 2 + 2);
  for (int k = 0; k < nfft / 2 + 2; ++k) EXPECT_EQ(phase[k], 0.0) << k;
  EXPECT_EQ(phase[nfft / 2 + 2], 99.0);

  acc[0] = 0.0;
  acc[1] = 2.0;
  fw::recorded_phases(acc.data(), spec.data(), nfft, phase.data(), nfft / 2 + 2);
  for (int k = 0; k < nfft / 2; ++k) EXPECT_NEAR(phase[k], -2 * M_PI * k / nfft, 1e-6) << k;
}

}  // namespace
