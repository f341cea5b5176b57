/*
 * These tests check fft_unscaled and fft_scaled, which transform a cfloat array in place. The
 * expected values show that fft_scaled uses the negative exponent and divides by n. fft_unscaled
 * uses the positive exponent with no scaling, so the pair round-trips. Cases cover degenerate
 * lengths, length two, impulses, the exponent sign, real input and twiddle rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "spectral/fft.hpp"

namespace {

using fw::cfloat;

// Lengths of one, zero and below zero all leave the data unchanged.
TEST(Transform, DegenerateLengths) {
  cfloat one[1] = {{3.5f, -1.25f}};
  fw::fft_unscaled(one, 1);
  fw::fft_scaled(one, 1);
  EXPECT_EQ(one[0].re, 3.5f);
  EXPECT_EQ(one[0].im, -1.25f);
  cfloat untouched[2] = {{1, 2}, {3, 4}};
  fw::fft_unscaled(untouched, 0);
  fw::fft_scaled(untouched, -4);
  EXPECT_EQ(untouched[1].re, 3);
  EXPECT_EQ(untouched[1].im, 4);
}

// For length two the results are x0+x1 and x0-x1. Scaling halves them: (8,-1) becomes (4,-0.5).
TEST(Transform, LengthTwoIsSumAndDifference) {
  cfloat x[2] = {{5, 1}, {3, -2}};
  fw::fft_unscaled(x, 2);
  EXPECT_EQ(x[0].re, 8);
  EXPECT_EQ(x[0].im, -1);
  EXPECT_EQ(x[1].re, 2);
  EXPECT_EQ(x[1].im, 3);
  cfloat y[2] = {{5, 1}, {3, -2}};
  fw::fft_scaled(y, 2);
  EXPECT_EQ(y[0].re, 4);
  EXPECT_EQ(y[0].im, -0.5f);
  EXPECT_EQ(y[1].re, 1);
  EXPECT_EQ(y[1].im, 1.5f);
}

// An impulse at index 0 gives all ones, or exactly 1/n when scaled, since these n are powers of
// two.
TEST(Transform, ImpulseAtZeroGivesConstantSpectrum) {
  for (int n : {4, 64, 8192}) {
    std::vector<cfloat> a(n, {0, 0}), b(n, {0, 0});
    a[0] = b[0] = {1, 0};
    fw::fft_unscaled(a.data(), n);
    fw::fft_scaled(b.data(), n);
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(a[k].re, 1.0f);
      ASSERT_EQ(a[k].im, 0.0f);
      ASSERT_EQ(b[k].re, 1.0f / n);
      ASSERT_EQ(b[k].im, 0.0f);
    }
  }
}

// With an impulse at index 1, bin k is exp(+2 pi i k/n) unscaled and exp(-2 pi i k/n)/n scaled, so
// the two directions have opposite signs.
TEST(Transform, SignOfTheExponent) {
  const int n = 16;
  std::vector<cfloat> a(n, {0, 0}), b(n, {0, 0});
  a[1] = b[1] = {1, 0};
  fw::fft_unscaled(a.data(), n);
  fw::fft_scaled(b.data(), n);
  for (int k = 0; k < n; ++k) {
    double angle = 2 * M_PI * k / n;
    EXPECT_NEAR(a[k].re, std::cos(angle), 1e-6);
    EXPECT_NEAR(a[k].im, std::sin(angle), 1e-6);
    EXPECT_NEAR(b[k].re, std::cos(angle) / n, 1e-7);
    EXPECT_NEAR(b[k].im, -std::sin(angle) / n, 1e-7);
  }
}

// The scaled forward transform of real data is conjugate symmetric, with zero imaginary parts at
// bins 0 and n/2. The unscaled transform then restores the input.
TEST(Transform, RealInputHasConjugateSymmetricSpectrumAndRoundTrips) {
  const int n = 1024;
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> dist(-100, 100);
  std::vector<cfloat> x(n);
  for (auto& v : x) v = {dist(gen), 0};
  std::vector<cfloat> y = x;
  fw::fft_scaled(y.data(), n);
  EXPECT_NEAR(y[0].im, 0, 1e-5);
  EXPECT_NEAR(y[n / 2].im, 0, 1e-5);
  for (int k = 1; k < n / 2; ++k) {
    EXPECT_NEAR(y[n - k].re, y[k].re, 1e-4);
    EXPECT_NEAR(y[n - k].im, -y[k].im, 1e-4);
  }
  fw::fft_unscaled(y.data(), n);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(y[k].re, x[k].re, 2e-4);
    EXPECT_NEAR(y[k].im, 0, 2e-4);
  }
}

// Twiddles are the single-precision roundings of double cosine and sine; a
// transform that used single-precision trigonometry would differ in the last bit.
TEST(Transform, TwiddlesComeFromDoublePrecisionCosineAndSine) {
  const int n = 16384;
  std::vector<cfloat> x(n, {0, 0});
  x[1] = {1, 0};
  fw::fft_unscaled(x.data(), n);
  // The last stage multiplies element 1 of the reordered array by the twiddle of
  // index k directly: y(k) for k < n/2 is exactly that twiddle.
  for (int k : {1, 3, 1000, 4097, 8191}) {
    // The angle itself is formed in float from the float rounding of pi, and only the cosine and
    // sine are taken in double.
    float theta = static_cast<float>(k) * 3.1415927410125732f / static_cast<float>(n / 2);
    EXPECT_EQ(x[k].re, static_cast<float>(std::cos(static_cast<double>(theta)))) << k;
    EXPECT_EQ(x[k].im, static_cast<float>(std::sin(static_cast<double>(theta)))) << k;
  }
}

}  // namespace
