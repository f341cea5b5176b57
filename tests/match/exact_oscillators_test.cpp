// The vector kernel of the exact response: against the closed form, against
// the step-by-step oscillator, and the same bits on any number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "response/exact_spectrum.hpp"

namespace {

constexpr double pi = std::numbers::pi;

// A record with something at every period: a chirp under an envelope.
std::vector<double> chirp(std::size_t n, double dt) {
  std::vector<double> a(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) * dt, span = static_cast<double>(n) * dt;
    a[k] = 300.0 * std::sin(2.0 * pi * (0.1 + 12.0 * t / span) * t) * std::sin(pi * t / span) +
           40.0 * std::cos(17.0 * t);
  }
  return a;
}

// A step of ground acceleration a: x(t) = -(a/w^2)(1 - e^(-h w t)(cos wd t +
// h/sqrt(1-h^2) sin wd t)), whose first and largest extremum is
// -(a/w^2)(1 + exp(-pi h / sqrt(1-h^2))) at t = pi / wd. With 2.5 samples a
// period it falls between samples; the kernel finds its size, sign and time
// to the sub-step of period/50.
TEST(ExactOscillators, StepPeakMatchesTheClosedForm) {
  const double a = 100.0, dt = 0.02;
  for (double h : {0.0, 0.05, 0.2}) {
    const std::vector<double> periods = {0.05, 0.3, 1.7};
    const fw::exact_oscillators osc(dt, periods, h);
    std::vector<fw::displacement_peak> p(periods.size());
    osc.displacement_peaks(std::vector<double>(3000, a), p, 1);
    for (std::size_t i = 0; i < periods.size(); ++i) {
      const double w = 2.0 * pi / periods[i], root = std::sqrt(1.0 - h * h);
      const double peak = a / (w * w) * (1.0 + std::exp(-pi * h / root));
      EXPECT_NEAR(p[i].sd, peak, 2.1e-3 * peak) << "h " << h << " T " << periods[i];
      EXPECT_LT(p[i].x, 0.0);
      EXPECT_EQ(std::fabs(p[i].x), p[i].sd);
      // Without damping every later extremum is as large, and may be caught
      // closer; with damping the first is the peak.
      if (h > 0.0) {
        EXPECT_NEAR(p[i].time, pi / (w * root), periods[i] / 50.0 + 1e-12) << "h " << h << " T " << periods[i];
      }
    }
  }
}

// The kernel against the step-by-step oscillator (sub-steps of period/50,
// the free vibration after the record), over periods that need 1 to 40
// sub-steps and records of 2 to 3000 samples.
TEST(ExactOscillators, AgreesWithTheStepByStepOscillator) {
  const std::vector<double> periods = fw::log_periods(0.01, 12.0, 40);
  for (std::size_t n : {2u, 3u, 17u, 3000u})
    for (double h : {0.0, 0.05, 0.3}) {
      const double dt = 0.008;
      const std::vector<double> acc = chirp(n, dt);
      const fw::exact_oscillators osc(dt, periods, h);
      std::vector<fw::sdof_peaks> all(periods.size());
      std::vector<fw::displacement_peak> disp(periods.size());
      osc.peaks(acc, all, 2);
      osc.displacement_peaks(acc, disp, 2);
      for (std::size_t i = 0; i < periods.size(); ++i) {
        const fw::sdof_peaks ref = fw::sdof_peak_response(acc, dt, periods[i], h);
        EXPECT_NEAR(all[i].sd, ref.sd, 1e-10 * ref.sd) << n << " " << h << " " << periods[i];
        EXPECT_NEAR(all[i].sv, ref.sv, 1e-10 * ref.sv) << n << " " << h << " " << periods[i];
        EXPECT_NEAR(all[i].sa, ref.sa, 1e-10 * ref.sa) << n << " " << h << " " << periods[i];
        EXPECT_NEAR(disp[i].sd, ref.sd, 1e-10 * ref.sd) << n << " " << h << " " << periods[i];
      }
    }
}

// The peak's place: the state at its sample and the coefficients of its point
// between samples give back the signed peak.
TEST(ExactOscillators, PeakPlaceGivesBackThePeak) {
  const double dt = 0.01, h = 0.05;
  const std::vector<double> acc = chirp(1500, dt);
  const std::vector<double> periods = {0.02, 0.033, 0.1, 0.6, 4.0};
  const fw::exact_oscillators osc(dt, periods, h);
  std::vector<fw::displacement_peak> p(periods.size());
  osc.displacement_peaks(acc, p, 1);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    std::vector<double> padded = acc;
    padded.resize(acc.size() + osc.tail(i), 0.0);
    std::vector<double> x, v;
    fw::sdof_history(padded, dt, periods[i], h, x, v);
    const std::size_t k = p[i].step;
    double at = x[k];
    if (p[i].part > 0) {
      const fw::exact_oscillators::point_coefficients c = osc.point(i, p[i].part);
      at = c.m11 * x[k] + c.m12 * v[k] + c.p * padded[k] + c.q * padded[k + 1];
    }
    EXPECT_NEAR(at, p[i].x, 1e-9 * p[i].sd) << periods[i];
    EXPECT_NEAR(p[i].time, static_cast<double>(k) * dt + dt * p[i].part / osc.sub(i), 1e-12);
  }
}

// Each period's result depends on the period and the record alone: the same
// bits for any thread count.
TEST(ExactOscillators, SameBitsOnAnyNumberOfThreads) {
  const double dt = 0.005;
  const std::vector<double> acc = chirp(4000, dt);
  const std::vector<double> periods = fw::log_periods(0.01, 10.0, 100);
  const fw::exact_oscillators osc(dt, periods, 0.05);
  std::vector<fw::displacement_peak> one(periods.size()), many(periods.size());
  osc.displacement_peaks(acc, one, 1);
  for (int threads : {2, 3, 7}) {
    osc.displacement_peaks(acc, many, threads);
    for (std::size_t i = 0; i < periods.size(); ++i) {
      ASSERT_EQ(one[i].sd, many[i].sd) << threads << " " << periods[i];
      ASSERT_EQ(one[i].x, many[i].x);
      ASSERT_EQ(one[i].step, many[i].step);
      ASSERT_EQ(one[i].part, many[i].part);
    }
  }
}

TEST(ExactOscillators, RefusesImpossibleOscillators) {
  const std::vector<double> ok = {0.1};
  EXPECT_THROW(fw::exact_oscillators(0.0, ok, 0.05), fitwave::error);
  EXPECT_THROW(fw::exact_oscillators(0.01, ok, 1.0), fitwave::error);
  EXPECT_THROW(fw::exact_oscillators(0.01, std::vector<double>{-1.0}, 0.05), fitwave::error);
  EXPECT_THROW(fw::exact_oscillators(0.01, std::vector<double>{std::nan("")}, 0.05), fitwave::error);
}

}  // namespace
