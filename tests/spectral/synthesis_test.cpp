/*
 * Checks synthesize_motion, which turns amplitudes and phases for bins 0 to nfft/2+1 and a
 * duration T into nfft real acceleration samples, using the complex buffer as workspace. A
 * component at bin m comes out as 2a/T times a cosine, while bin 0, the Nyquist phase and bin
 * nfft/2+1 change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spectral/synthesis.hpp"

namespace {

struct synth {
  int nfft;
  std::vector<double> amp, phase, acc;
  std::vector<fw::cfloat> spec;
  // acc starts at 7.0, so an all-zero result proves that every sample was written.
  explicit synth(int n) : nfft(n), amp(n / 2 + 2, 0.0), phase(n / 2 + 2, 0.0), acc(n, 7.0), spec(n) {}
  void run(double T) { fw::synthesize_motion(amp.data(), phase.data(), T, nfft, spec.data(), acc.data()); }
};

TEST(Synthesis, ZeroAmplitudesGiveZeroMotion) {
  synth s(64);
  s.run(0.64);
  for (double a : s.acc) EXPECT_EQ(a, 0.0);
}

TEST(Synthesis, SingleComponentIsACosineOfTwiceTheAmplitudeOverT) {
  const int n = 256, m = 5;
  const double T = 2.56, a = 3.0, p = 0.7;
  synth s(n);
  s.amp[m] = a;
  s.phase[m] = p;
  s.run(T);
  for (int k = 0; k < n; ++k)
    ASSERT_NEAR(s.acc[k], 2 * a / T * std::cos(2 * M_PI * m * k / n + p), 1e-5) << k;
}

TEST(Synthesis, ConjugateMirrorGivesARealMotion) {
  const int n = 32;
  std::vector<double> amp(n / 2 + 2), phase(n / 2 + 2), acc(n);
  std::vector<fw::cfloat> spec(n);
  for (int k = 0; k < n / 2 + 2; ++k) {
    amp[k] = 1.0 + k;
    phase[k] = 0.3 * k - 1.0;
  }
  // With spec(nfft-k) the conjugate of spec(k), the imaginary parts vanish.
  fw::synthesize_motion(amp.data(), phase.data(), 0.32, n, spec.data(), acc.data());
  for (int k = 0; k < n; ++k) EXPECT_NEAR(spec[k].im, 0.0, 1e-4) << k;
}

TEST(Synthesis, NyquistTermAlternatesAndIgnoresItsPhase) {
  const int n = 16;
  const double T = 0.16;
  synth s(n);
  s.amp[n / 2] = 0.8;
  s.phase[n / 2] = 1.234;
  s.run(T);
  // The Nyquist term is a/T with no factor 2: 0.8/0.16 gives +5 and -5 in turn, whatever its
  // phase.
  for (int k = 0; k < n; ++k) EXPECT_NEAR(s.acc[k], (k % 2 ? -1 : 1) * 0.8 / T, 1e-5) << k;
}

TEST(Synthesis, LengthTwoAndInertIndices) {
  synth s(2);
  s.amp[1] = 0.5;
  s.amp[0] = 100.0;  // never used
  s.phase[0] = 3.0;
  s.run(0.02);
  // With nfft 2, bin 1 is the Nyquist bin: 0.5/0.02 = 25 with alternating sign, and the amplitude
  // of 100 at bin 0 adds no offset.
  EXPECT_FLOAT_EQ(s.acc[0], 25.0);
  EXPECT_FLOAT_EQ(s.acc[1], -25.0);

  synth a(64), b(64);
  for (int k = 0; k < 34; ++k) a.amp[k] = b.amp[k] = k * 0.1, a.phase[k] = b.phase[k] = k * 0.2;
  b.amp[0] = 42;
  b.phase[0] = -2;
  b.phase[32] = 1.5;
  // b differs from a only at bin 0, the Nyquist phase at bin 32 and bin 33, so equal outputs show
  // that those entries make no difference.
  b.amp[33] = b.phase[33] = 9;
  a.run(0.64);
  b.run(0.64);
  EXPECT_EQ(a.acc, b.acc);
}

}  // namespace
