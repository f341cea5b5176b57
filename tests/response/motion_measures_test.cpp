#include "response/motion_measures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// A sine of steady amplitude over whole cycles: Arias intensity
// pi/(2g) A^2 D/2, its energy growing evenly, so D5-75 = 0.7 D and D5-95 = 0.9 D.
TEST(MotionMeasures, SteadySineAriasAndDurations) {
  const double amplitude = 200.0, dt = 0.005, duration = 20.0;
  const int n = static_cast<int>(duration / dt) + 1;
  std::vector<double> acc(n);
  for (int k = 0; k < n; ++k) acc[k] = amplitude * std::sin(2.0 * pi * 2.0 * k * dt);
  std::vector<double> vel, disp;
  const fw::motion_measures m = fw::measure_motion(acc, dt, vel, disp);
  const double arias = pi / (2.0 * 980.665) * amplitude * amplitude * duration / 2.0 / 100.0;
  EXPECT_NEAR(m.arias, arias, 1e-6 * arias);
  EXPECT_NEAR(m.d5_75, 0.7 * duration, 0.13);  // within a quarter cycle
  EXPECT_NEAR(m.d5_95, 0.9 * duration, 0.13);
  EXPECT_NEAR(m.t5, 0.05 * duration, 0.13);
  EXPECT_NEAR(m.pga, amplitude, 1e-9);
}

// One velocity pulse: +A for 0.5 s, then -A for 0.5 s, in a quiet 100 s
// record. The velocity peaks at the turn at the area of the first half, A
// times 0.495 s with the ramp from the quiet sample before it; the baseline
// correction, a small fraction of A over so long a record, barely moves it.
// The sample times put the peak acceleration at its index times dt.
TEST(MotionMeasures, VelocityPulse) {
  const double a = 100.0, dt = 0.01;
  std::vector<double> acc(10001, 0.0);
  for (int k = 1000; k < 1050; ++k) acc[k] = a;
  for (int k = 1050; k < 1100; ++k) acc[k] = -a;
  acc[1075] = -1.5 * a;  // the peak acceleration, at 10.75 s
  acc[1076] = -0.5 * a;
  std::vector<double> vel, disp;
  const fw::motion_measures m = fw::measure_motion(acc, dt, vel, disp);
  EXPECT_NEAR(m.pga, 1.5 * a, 1e-12);
  EXPECT_NEAR(m.pga_time, 10.75, 1e-9);
  EXPECT_NEAR(m.pgv, a * 0.495, 0.01 * a * 0.495);
  EXPECT_NEAR(m.pgv_time, 10.5, 0.015);
  EXPECT_NEAR(m.final_velocity, 0.0, 1e-9);
}

// A constant offset of c gal drifts the uncorrected motion to c D in
// velocity and c D^2 / 2 in displacement; the corrected one ends at rest.
TEST(MotionMeasures, DriftBeforeAndAfterTheBaselineCorrection) {
  const double c = 2.0, dt = 0.01;
  const int n = 3001;  // D = 30 s
  std::vector<double> acc(n);
  for (int k = 0; k < n; ++k) acc[k] = c + 50.0 * std::sin(2.0 * pi * k * dt);
  std::vector<double> vel, disp;
  const fw::motion_measures m = fw::measure_motion(acc, dt, vel, disp);
  const double d = (n - 1) * dt;
  EXPECT_NEAR(m.raw_final_velocity, c * d, 1e-6);
  EXPECT_NEAR(m.raw_final_displacement, c * d * d / 2.0 + 50.0 / (2.0 * pi) * d, 0.1);
  EXPECT_NEAR(m.final_velocity, 0.0, 1e-6);
  EXPECT_NEAR(vel.back(), m.final_velocity, 0.0);
  EXPECT_LT(std::fabs(m.final_displacement), 0.05 * std::fabs(m.raw_final_displacement));
}

}  // namespace
