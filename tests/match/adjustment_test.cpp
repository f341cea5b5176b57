// The parts of the adjustment: the wavelet, the end correction, the
// resampling and the gain of a wavelet at an oscillator's peak.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "match/end_correction.hpp"
#include "match/excursions.hpp"
#include "match/gain.hpp"
#include "match/upsample.hpp"
#include "match/wavelet.hpp"
#include "response/exact_spectrum.hpp"

namespace {

constexpr double pi = std::numbers::pi;

// The tapered cosine cos(w' s) exp(-(s/gamma)^2), s = t - tj + dtj, at points
// where its closed form is known: s = 0 gives 1; at the peak time t = tj,
// w' dtj = atan(sqrt(1-h^2)/h), whose cosine is h; a quarter period of w'
// after s = 0 it is 0; gamma = 1.178 f^-0.93.
TEST(Wavelet, ClosedFormAtKnownPoints) {
  for (double h : {0.02, 0.05, 0.2})
    for (double f : {0.1, 1.0, 25.0}) {
      const fw::wavelet w{f, 7.0, h};
      const double root = std::sqrt(1.0 - h * h), wd = 2.0 * pi * f * root;
      const double dtj = std::atan(root / h) / wd, gamma = 1.178 * std::pow(f, -0.93);
      EXPECT_NEAR(fw::wavelet_width(f), gamma, 1e-12 * gamma);
      EXPECT_NEAR(fw::wavelet_value(w, 7.0 - dtj), 1.0, 1e-12) << h << " " << f;
      EXPECT_NEAR(fw::wavelet_value(w, 7.0), h * std::exp(-(dtj / gamma) * (dtj / gamma)), 1e-12) << h << " " << f;
      EXPECT_NEAR(fw::wavelet_value(w, 7.0 - dtj + pi / (2.0 * wd)), 0.0, 1e-12) << h << " " << f;
    }
}

// Sampled over its support: the closed form at every sample, zero outside,
// and back at rest at the end (the shape needs no baseline correction).
TEST(Wavelet, SampledOverItsSupport) {
  const double dt = 0.005;
  const std::size_t n = 20000;
  for (double f : {0.2, 2.0, 40.0}) {
    const fw::wavelet w{f, 50.0, 0.05};
    const fw::sampled_wavelet s = fw::sample_wavelet(w, dt, n);
    ASSERT_FALSE(s.values.empty());
    double peak = 0.0;
    std::vector<double> whole(n, 0.0);
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      const double t = static_cast<double>(s.first + i) * dt;
      EXPECT_NEAR(s.values[i], fw::wavelet_value(w, t), 1e-10) << f << " " << t;
      whole[s.first + i] = s.values[i];
      peak = std::max(peak, std::fabs(s.values[i]));
    }
    // Just outside the support the envelope is below 1e-8.
    EXPECT_LT(std::fabs(fw::wavelet_value(w, (static_cast<double>(s.first) - 1.0) * dt)), 1e-8);
    EXPECT_LT(std::fabs(fw::wavelet_value(w, static_cast<double>(s.first + s.values.size()) * dt)), 1e-8);
    const fw::end_state e = fw::motion_end(whole, dt);
    // Against the velocity and displacement amplitudes of a cosine of its
    // frequency, 1/(2 pi f) and 1/(2 pi f)^2 per unit.
    const double wf = 2.0 * pi * f;
    EXPECT_LT(std::fabs(e.velocity), 1e-3 * peak / wf) << f;
    EXPECT_LT(std::fabs(e.displacement), 2e-2 * peak / (wf * wf)) << f;
  }
  // A wavelet far outside the record has no samples.
  EXPECT_TRUE(fw::sample_wavelet({1.0, -100.0, 0.05}, dt, 1000).values.empty());
}

// The line c0 + c1 t taken off leaves the end at rest, as fitwave integrates
// (trapezoid velocity, linear-acceleration displacement); for a record that
// is itself a line, it is that line.
TEST(EndCorrection, LeavesTheEndAtRest) {
  const double dt = 0.01;
  std::vector<double> line(1001);
  for (std::size_t k = 0; k < line.size(); ++k) line[k] = 3.0 - 0.25 * (static_cast<double>(k) * dt);
  const fw::end_line l = fw::remove_end_drift(line, dt);
  EXPECT_NEAR(l.c0, 3.0, 1e-12);
  EXPECT_NEAR(l.c1, -0.25, 1e-12);
  for (double a : line) EXPECT_NEAR(a, 0.0, 1e-12);

  std::vector<double> acc(6000);
  for (std::size_t k = 0; k < acc.size(); ++k) {
    const double t = static_cast<double>(k) * dt;
    acc[k] = 200.0 * std::sin(3.1 * t) * std::exp(-0.05 * t) + 7.0;
  }
  const fw::end_state before = fw::motion_end(acc, dt);
  ASSERT_GT(std::fabs(before.velocity), 100.0);
  fw::remove_end_drift(acc, dt);
  const fw::end_state after = fw::motion_end(acc, dt);
  EXPECT_LT(std::fabs(after.velocity), 1e-9);
  EXPECT_LT(std::fabs(after.displacement), 1e-7);
}

// Band-limited resampling keeps the samples and fills in a sine below the
// old Nyquist frequency between them.
TEST(Upsample, FillsInABandLimitedMotion) {
  const double dt = 0.02, f = 7.0;
  std::vector<double> acc(1500);
  for (std::size_t k = 0; k < acc.size(); ++k) acc[k] = std::sin(2.0 * pi * f * static_cast<double>(k) * dt);
  for (int k : {2, 3}) {
    const std::vector<double> fine = fw::upsample(acc, k);
    ASSERT_EQ(fine.size(), static_cast<std::size_t>(k) * (acc.size() - 1) + 1);
    for (std::size_t i = 0; i < acc.size(); ++i) EXPECT_EQ(fine[k * i], acc[i]);
    // Away from the ends, which the band limit rounds off.
    for (std::size_t j = 200 * k; j < fine.size() - 200 * k; ++j)
      EXPECT_NEAR(fine[j], std::sin(2.0 * pi * f * static_cast<double>(j) * dt / k), 2e-3) << k << " " << j;
  }
}

// The gain of a wavelet at an oscillator's peak is the exact change of x
// there, end correction included: adding the wavelet (with its line taken
// off) and integrating step by step changes x at that point by the gain.
TEST(Gain, PredictsTheChangeAtThePeak) {
  const double dt = 0.01, h = 0.05;
  const std::size_t n = 2500;
  std::vector<double> acc(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) * dt;
    acc[k] = 150.0 * std::sin(2.3 * t) * std::sin(pi * t / 25.0) + 60.0 * std::sin(31.0 * t) * std::exp(-0.2 * t);
  }
  const std::vector<double> periods = {0.023, 0.05, 0.37, 2.0, 9.0};
  const fw::exact_oscillators osc(dt, periods, h);
  std::vector<fw::displacement_peak> peaks(periods.size());
  osc.displacement_peaks(acc, peaks, 1);
  fw::impulse_responses impulses(osc, n);
  const std::vector<std::size_t> rows = {0, 1, 2, 3, 4};
  std::vector<std::size_t> lags;
  for (const fw::displacement_peak& p : peaks) lags.push_back(p.step);
  impulses.prepare(rows, lags, 2);
  // Wavelets near the start, inside, and cut off by the end of the record.
  std::vector<fw::placed_wavelet> columns;
  for (auto [f, t] : {std::pair{30.0, 0.05}, {20.0, 11.0}, {2.7, 12.0}, {0.5, 20.0}, {0.11, 22.0}})
    columns.push_back(fw::place_wavelet({f, t, h}, dt, n));
  const std::vector<double> c = fw::gain_matrix(osc, impulses, rows, peaks, columns, n, 2);  // row r at peaks[r]
  for (std::size_t j = 0; j < columns.size(); ++j) {
    std::vector<double> unit(n, 0.0);
    const fw::sampled_wavelet& s = columns[j].shape;
    for (std::size_t q = 0; q < s.values.size(); ++q) unit[s.first + q] = s.values[q];
    for (std::size_t q = 0; q < n; ++q) unit[q] -= columns[j].c0 + columns[j].c1 * (static_cast<double>(q) * dt);
    const fw::end_state e = fw::motion_end(unit, dt);
    EXPECT_LT(std::fabs(e.velocity), 1e-9) << j;
    EXPECT_LT(std::fabs(e.displacement), 1e-7) << j;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::vector<double> padded = unit;
      padded.resize(n + osc.tail(i), 0.0);
      std::vector<double> x, v;
      fw::sdof_history(padded, dt, periods[i], h, x, v);
      const std::size_t k = peaks[i].step;
      double at = x[k];
      if (peaks[i].part > 0) {
        const fw::exact_oscillators::point_coefficients p = osc.point(i, peaks[i].part);
        at = p.m11 * x[k] + p.m12 * v[k] + p.p * padded[k] + p.q * padded[k + 1];
      }
      const double w = 2.0 * pi / periods[i];
      const double expected = w * w * at, scale = std::fabs(c[i * columns.size() + j]) + 1e-6;
      EXPECT_NEAR(c[i * columns.size() + j], expected, 1e-8 * scale + 1e-10) << "period " << periods[i] << " wavelet " << j;
    }
  }
}

// The regularised solution: a well-posed system is nearly solved, and the
// regularisation keeps a singular one bounded.
TEST(Gain, RegularisedSolve) {
  const std::vector<double> c = {4.0, 1.0, 0.5, 1.0, 3.0, 0.2, 0.5, 0.2, 2.0};
  const std::vector<double> x = {1.0, -2.0, 0.5};
  std::vector<double> r(3, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += c[i * 3 + j] * x[j];
  const std::vector<double> b = fw::regularised_solve(c, r, 3, 1e-10);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(b[j], x[j], 1e-6);
  const std::vector<double> singular = {1.0, 1.0, 1.0, 1.0};
  const std::vector<double> s = fw::regularised_solve(singular, std::vector<double>{2.0, 2.0}, 2, 0.01);
  EXPECT_NEAR(s[0], s[1], 1e-12);
  EXPECT_NEAR(s[0] + s[1], 2.0, 0.02);
}

// After a short pulse an oscillator swings freely: its excursions alternate
// in sign, half a damped period apart, each exp(-pi h / sqrt(1-h^2)) of the
// one before; those above half the peak are the first five, and the largest
// is the peak the exact spectrum finds, to the bit.
TEST(Excursions, FreeVibrationAfterAPulse) {
  const double dt = 0.01, h = 0.05, period = 0.37;
  std::vector<double> acc(2000, 0.0);
  acc[100] = 500.0;
  const std::vector<double> periods = {period};
  const fw::exact_oscillators osc(dt, periods, h);
  std::vector<fw::displacement_peak> peak(1);
  osc.displacement_peaks(acc, peak, 1);
  const std::vector<fw::displacement_peak> e = fw::excursions_above(osc, 0, acc, 0.5 * peak[0].sd);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].sd, peak[0].sd);
  EXPECT_EQ(e[0].x, peak[0].x);
  EXPECT_EQ(e[0].step, peak[0].step);
  EXPECT_EQ(e[0].part, peak[0].part);
  const double root = std::sqrt(1.0 - h * h), decay = std::exp(-pi * h / root);
  const double half = period / (2.0 * root);
  for (std::size_t k = 1; k < e.size(); ++k) {
    EXPECT_NEAR(e[k].sd / e[k - 1].sd, decay, 0.01) << k;
    EXPECT_LT(e[k].x * e[k - 1].x, 0.0) << k;
    EXPECT_NEAR(e[k].time - e[k - 1].time, half, period / 50.0 + 1e-12) << k;
  }
  EXPECT_TRUE(fw::excursions_above(osc, 0, acc, 1.01 * peak[0].sd).empty());
}

}  // namespace
