/*
 * Checks the random and recorded phase generators. A phase_stream yields float deviates from a
 * seed, and random_phases draws from a stream to fill exactly the count of phases it is given. A
 * default-built stream must reproduce fixed opening values, and streams must stay inside fixed
 * bounds and not correlate across neighbouring seeds. recorded_phases transforms a sample array
 * through a complex work buffer and writes the phase of each of the first count bins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "spectral/phases.hpp"

namespace {

TEST(RandomPhases, DefaultSeedGivesTheSameOpeningSequenceEveryTime) {
  // Two passes with newly built streams show that the opening values do not depend on anything
  // left over from an earlier stream.
  for (int run = 0; run < 2; ++run) {
    fw::phase_stream stream;
    EXPECT_EQ(stream.next(), 0.41599935f);
    EXPECT_EQ(stream.next(), 0.09196489f);
    EXPECT_EQ(stream.next(), 0.75641048f);
    fw::phase_stream fresh;
    // The 99.0 sentinel runs past the count of 4098, so any write beyond the count would show.
    std::vector<double> phase(4100, 99.0);
    fw::random_phases(fresh, phase.data(), 4098);
    EXPECT_EQ(phase[0], -0.2638958230692623);
    EXPECT_EQ(phase[1], -1.2818801300942706);
    EXPECT_EQ(phase[2], 0.8055373012599887);
    EXPECT_NE(phase[4097], 99.0);  // one index beyond the Nyquist index is filled
    EXPECT_EQ(phase[4098], 99.0);
  }
}

TEST(RandomPhases, DeviatesAndPhasesStayInsideTheirRanges) {
  for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{0xdeadbeef}}) {
    fw::phase_stream stream(seed);
    for (int i = 0; i < 200000; ++i) {
      float u = stream.next();
      // With bounds of 2^-31 and 1 - 2^-24, a deviate is never exactly 0 or 1.
      ASSERT_GE(u, std::ldexp(1.0f, -31)) << seed;
      ASSERT_LE(u, 1.0f - std::ldexp(1.0f, -24)) << seed;
    }
    std::vector<double> phase(16386);
    fw::random_phases(stream, phase.data(), 16386);
    for (double p : phase) {
      ASSERT_GT(p, -1.5707963705062866);
      ASSERT_LT(p, 1.5707963705062866);
    }
  }
}

// Streams of neighbouring seeds are unrelated: their phases do not correlate,
// and each is uniform (mean and variance of a uniform deviate).
TEST(RandomPhases, NeighbouringSeedsGiveUncorrelatedUniformStreams) {
  const int n = 16386;
  std::vector<std::vector<double>> u;
  for (std::uint64_t seed = 2; seed < 6; ++seed) {
    fw::phase_stream stream(seed);
    std::vector<double> v(n);
    for (double& x : v) x = stream.next();
    u.push_back(v);
  }
  for (std::size_t a = 0; a < u.size(); ++a) {
    double mean = 0.0, var = 0.0;
    for (double x : u[a]) mean += x / n;
    for (double x : u[a]) var += (x - mean) * (x - mean) / n;
    EXPECT_NEAR(mean, 0.5, 0.01);
    EXPECT_NEAR(var, 1.0 / 12.0, 0.003);
    for (std::size_t b = a + 1; b < u.size(); ++b) {
      double c = 0.0;
      // The covariance about the ideal mean 0.5, times 12 (the inverse of the uniform variance),
      // is a correlation coefficient; its standard error is 1/sqrt(16386), about 0.0078.
      for (int k = 0; k < n; ++k) c += (u[a][k] - 0.5) * (u[b][k] - 0.5);
      EXPECT_LT(std::fabs(c / n * 12.0), 0.03) << a << " " << b;  // 4 standard errors
    }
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
  // An impulse of 2 at sample 1 has phase -2*pi*k/nfft at bin k; the check stops below nfft/2,
  // where that value would reach -pi.
  acc[1] = 2.0;
  fw::recorded_phases(acc.data(), spec.data(), nfft, phase.data(), nfft / 2 + 2);
  for (int k = 0; k < nfft / 2; ++k) EXPECT_NEAR(phase[k], -2 * M_PI * k / nfft, 1e-6) << k;
}

}  // namespace
