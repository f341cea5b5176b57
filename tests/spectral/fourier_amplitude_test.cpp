// The public Fourier amplitude against the defining sum, term by term.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "fitwave/fourier.hpp"

namespace {

// dt |sum_j acc_j exp(-2 pi i k j / n)| straight from the definition.
double direct_amplitude(const std::vector<double>& acc, double dt, std::size_t n, std::size_t k) {
  // std::complex starts at zero, so an empty record gives amplitude 0.
  std::complex<double> sum;
  // The phase index k j is reduced modulo n first. This leaves each term unchanged, since the
  // exponential has period n, and keeps the angle within one turn. Samples past acc.size() are
  // padding zeros, so they add nothing to the sum.
  for (std::size_t j = 0; j < acc.size(); ++j)
    sum += acc[j] * std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * j % n) / static_cast<double>(n));
  return dt * std::abs(sum);
}

// The padded length is the next power of two that holds the record, and at least 2. For example, 5
// samples pad to 8, 9 to 16, 1559 to 2048 and 0 to 2.
TEST(FourierAmplitude, IsTheDefiningSumOverThePaddedRecord) {
  struct record_case {
    std::size_t samples, padded;
    double dt;
  } cases[] = {{0, 2, 0.01}, {1, 2, 0.01}, {2, 2, 0.02}, {5, 8, 0.005}, {8, 8, 0.01},
               {9, 16, 0.01}, {1000, 1024, 0.02}, {1559, 2048, 0.02}};
  for (const record_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + " samples");
    std::vector<double> acc(c.samples);
    for (std::size_t j = 0; j < c.samples; ++j)
      acc[j] = 300.0 * std::sin(0.37 * static_cast<double>(j)) + 40.0 * std::cos(2.9 * static_cast<double>(j * j % 17));
    const fitwave::fourier_spectrum s = fitwave::fourier_amplitude(acc, c.dt);
    // Only bins 1 to padded/2 are returned, with no bin zero. Bin k has frequency k/(padded dt);
    // for 1000 samples at 0.02 s that is k/20.48 Hz.
    ASSERT_EQ(s.frequency.size(), c.padded / 2);
    ASSERT_EQ(s.amplitude.size(), c.padded / 2);
    // The tolerance is scaled by the largest bin. The 1e-300 floor keeps it from being zero when
    // every bin is zero, as with no samples.
    double largest = 1e-300;
    for (std::size_t k = 1; k <= c.padded / 2; ++k) largest = std::max(largest, direct_amplitude(acc, c.dt, c.padded, k));
    for (std::size_t k = 1; k <= c.padded / 2; ++k) {
      EXPECT_DOUBLE_EQ(s.frequency[k - 1], static_cast<double>(k) / (static_cast<double>(c.padded) * c.dt));
      EXPECT_NEAR(s.amplitude[k - 1], direct_amplitude(acc, c.dt, c.padded, k), 1e-12 * largest) << "bin " << k;
    }
  }
}

// Zero, negative, NaN and infinite intervals each throw fitwave::error.
TEST(FourierAmplitude, RefusesASamplingIntervalThatIsNotAPositiveNumber) {
  const std::vector<double> acc{1.0, 2.0, 3.0};
  for (double dt : {0.0, -0.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(dt);
    EXPECT_THROW(fitwave::fourier_amplitude(acc, dt), fitwave::error);
  }
}

}  // namespace
