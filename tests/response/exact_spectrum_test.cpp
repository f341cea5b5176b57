#include "response/exact_spectrum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/el_centro.hpp"


namespace {

constexpr double pi = std::numbers::pi;

// A constant ground acceleration switched on at t = 0 is linear between
// samples, so the step-by-step solution must match the closed form
// x(t) = -(a/w^2) (1 - e^(-h w t) (cos wd t + h/sqrt(1-h^2) sin wd t))
// at every sample to rounding.
TEST(ExactSpectrum, StepResponseMatchesTheClosedForm) {
  for (double h : {0.0, 0.05, 0.2}) {
    const double a = 50.0, period = 0.7, dt = 0.01;
    const std::vector<double> acc(2000, a);
    std::vector<double> x, v;
    fw::sdof_history(acc, dt, period, h, x, v);
    const double w = 2.0 * pi / period, root = std::sqrt(1.0 - h * h), wd = w * root;
    for (std::size_t k = 0; k < acc.size(); k += 7) {
      const double t = static_cast<double>(k) * dt, e = std::exp(-h * w * t);
      const double xe = -a / (w * w) * (1.0 - e * (std::cos(wd * t) + h / root * std::sin(wd * t)));
      const double ve = -a / (w * w) * e * (w * w / wd) * std::sin(wd * t);
      ASSERT_NEAR(x[k], xe, 1e-9 * a / (w * w)) << "h " << h << " t " << t;
      ASSERT_NEAR(v[k], ve, 1e-9 * a / w) << "h " << h << " t " << t;
    }
  }
}

// The step's first overshoot, 1 + exp(-pi h / sqrt(1-h^2)) times the static
// value, falls between samples when the period is 2.5 samples long.
TEST(ExactSpectrum, PeaksBetweenSamplesAreFound) {
  const double a = 100.0, h = 0.05;
  const std::vector<double> acc(200, a);
  const fw::spectrum_point p = fw::exact_spectrum(acc, 0.02, std::vector<double>{0.05}, h)[0];
  EXPECT_NEAR(p.psa, a * (1.0 + std::exp(-pi * h / std::sqrt(1.0 - h * h))), 0.003 * a);
}

// Steady resonance under a sine of amplitude A: the pseudo-acceleration
// tends to A / (2 h).
TEST(ExactSpectrum, ResonantSineReachesAOverTwoH) {
  const double amplitude = 100.0, period = 1.0, dt = 0.005;
  std::vector<double> acc(12000);
  for (std::size_t k = 0; k < acc.size(); ++k) acc[k] = amplitude * std::sin(2.0 * pi * k * dt / period);
  for (double h : {0.05, 0.1}) {
    const fw::spectrum_point p = fw::exact_spectrum(acc, dt, std::vector<double>{period}, h)[0];
    EXPECT_NEAR(p.psa, amplitude / (2.0 * h), 0.001 * amplitude / (2.0 * h)) << h;
  }
}

// A short pulse of area I leaves a long-period oscillator swinging freely;
// its peak, I w exp(-h w t*) in pseudo-acceleration at wd t* = atan(sqrt(1-h^2)/h),
// comes a quarter period after the record has ended.
TEST(ExactSpectrum, PeakInTheFreeVibrationAfterTheRecord) {
  const double dt = 0.01, period = 2.0, h = 0.05;
  const std::vector<double> acc = {0.0, 100.0, 0.0};
  const double impulse = 100.0 * dt, w = 2.0 * pi / period, root = std::sqrt(1.0 - h * h);
  const double t_peak = std::atan(root / h) / (w * root);
  const fw::spectrum_point p = fw::exact_spectrum(acc, dt, std::vector<double>{period}, h)[0];
  EXPECT_NEAR(p.psa, impulse * w * std::exp(-h * w * t_peak), 0.002 * impulse * w);
}

// The El Centro 1940 NS record shipped with the examples, 5 % damping.
TEST(ExactSpectrum, ElCentroPseudoAccelerations) {
  const fitwave::motion record = fwtest::el_centro(FITWAVE_SOURCE_DIR);
  const std::vector<fw::spectrum_point> s = fw::exact_spectrum(record.acc, record.dt, std::vector<double>{0.5, 1.0, 2.0}, 0.05);
  const double expected[] = {900.0, 445.0, 135.0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i].psa, expected[i], 0.02 * expected[i]) << s[i].period;
}

// The public spectrum takes structural damping as a fraction, 0.5 % to 30 %
// of critical, the limits included; a ratio in per cent is named as such.
TEST(ExactSpectrum, DampingIsAFractionFromHalfAPerCentTo30PerCent) {
  const std::vector<double> acc = {0.0, 100.0, -50.0, 0.0};
  const std::vector<double> period = {0.5};
  struct row {
    double damping;
    const char* refusal;  // nullptr: taken
  };
  for (const row& r : {row{0.005, nullptr}, row{0.30, nullptr}, row{0.0, "0 is not from 0.005 to 0.3"},
                       row{0.0049, "0.0049 is not from 0.005 to 0.3"}, row{0.31, "0.31 is not from 0.005 to 0.3"},
                       row{5.0, "5 reads as per cent"}, row{50.0, "50 is not from 0.005 to 0.3"}}) {
    try {
      fw::exact_spectrum(acc, 0.01, period, r.damping);
      EXPECT_EQ(r.refusal, nullptr) << r.damping << " taken";
    } catch (const fitwave::error& e) {
      ASSERT_NE(r.refusal, nullptr) << r.damping << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(r.refusal), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("a fraction of critical"), std::string::npos) << e.what();
    }
  }
}

TEST(ExactSpectrum, LogPeriodsCoverEveryDecadeDensely) {
  const std::vector<double> t = fw::log_periods(0.02, 10.0, 100);
  EXPECT_EQ(t.front(), 0.02);
  EXPECT_EQ(t.back(), 10.0);
  for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i] / t[i - 1], std::pow(10.0, 0.01) * (1.0 + 1e-12));
}

}  // namespace
