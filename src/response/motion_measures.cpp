/*
 * Computes the peaks of ground acceleration, velocity and displacement with their times, the end
 * drift, the Arias intensity and the significant durations of one accelerogram. A copy of the
 * record is integrated once raw, to keep the drift, and then, when corrected, baseline-corrected
 * and integrated again before the velocity and displacement peaks are taken. The Husid curve
 * always uses the unaltered input.
 */
#include "response/motion_measures.hpp"

#include <cmath>
#include <numbers>

#include "core/constants.hpp"
#include "response/baseline.hpp"

namespace fw {

namespace {

// Only a strictly greater |y| replaces the peak, so the first of equal peaks wins. An all-zero
// history gives peak 0 at time 0.
void peak_of(const std::vector<double>& y, double dt, double& peak, double& when) {
  peak = 0.0;
  when = 0.0;
  for (std::size_t k = 0; k < y.size(); ++k)
    if (std::fabs(y[k]) > peak) peak = std::fabs(y[k]), when = static_cast<double>(k) * dt;
}

}  // namespace

motion_measures measure_motion(std::span<const double> acc, double dt, std::vector<double>& vel,
                               std::vector<double>& disp, bool corrected) {
  motion_measures m;
  const std::size_t n = acc.size();
  vel.assign(n, 0.0);
  disp.assign(n, 0.0);
  // An empty record leaves every measure at its default.
  if (n == 0) return m;
  const int count = static_cast<int>(n);
  std::vector<double> a(acc.begin(), acc.end());
  peak_of(a, dt, m.pga, m.pga_time);
  integrate_motion(a.data(), vel.data(), disp.data(), dt, count);
  // Read before correction, so the raw drift survives the overwrite below.
  m.raw_final_velocity = vel[n - 1];
  m.raw_final_displacement = disp[n - 1];
  if (corrected) {
    baseline_correct(a.data(), vel.data(), disp.data(), dt, count);
    // Integrates again from the copy that baseline_correct worked on, replacing vel and disp.
    integrate_motion(a.data(), vel.data(), disp.data(), dt, count);
  }
  peak_of(vel, dt, m.pgv, m.pgv_time);
  peak_of(disp, dt, m.pgd, m.pgd_time);
  m.final_velocity = vel[n - 1];
  m.final_displacement = disp[n - 1];

  // Husid curve: the running integral of a^2, trapezoid by trapezoid.
  std::vector<double> husid(n, 0.0);
  for (std::size_t k = 1; k < n; ++k)
    husid[k] = husid[k - 1] + 0.5 * dt * (acc[k - 1] * acc[k - 1] + acc[k] * acc[k]);
  const double total = husid[n - 1];
  m.arias = std::numbers::pi / (2.0 * gal_per_g) * total / 100.0;  // cm/s to m/s
  if (total > 0.0) {
    auto time_at = [&](double fraction) {
      const double level = fraction * total;
      for (std::size_t k = 1; k < n; ++k)
        if (husid[k] >= level) {
          const double rise = husid[k] - husid[k - 1];
          // Interpolates inside the first interval that reaches the level. For example, husid 2
          // then 6 with level 5 gives part 0.75. A flat interval gives its start.
          const double part = rise > 0.0 ? (level - husid[k - 1]) / rise : 0.0;
          return (static_cast<double>(k - 1) + part) * dt;
        }
      return static_cast<double>(n - 1) * dt;
    };
    m.t5 = time_at(0.05);
    m.t75 = time_at(0.75);
    m.t95 = time_at(0.95);
    m.d5_75 = m.t75 - m.t5;
    m.d5_95 = m.t95 - m.t5;
  }
  return m;
}

}  // namespace fw

namespace fitwave {

motion_measures measure_motion(std::span<const double> acc, double dt, std::vector<double>* vel,
                               std::vector<double>* disp) {
  std::vector<double> v, d;
  // Null outputs go to local vectors, which are discarded.
  return fw::measure_motion(acc, dt, vel ? *vel : v, disp ? *disp : d);
}

motion_measures measure_motion_as_written(std::span<const double> acc, double dt, std::vector<double>* vel,
                                          std::vector<double>* disp) {
  std::vector<double> v, d;
  return fw::measure_motion(acc, dt, vel ? *vel : v, disp ? *disp : d, false);
}

}  // namespace fitwave
