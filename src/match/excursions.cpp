/*
 * Steps oscillator i through the record and its tail with the exact step matrix. It checks the
 * response at every sample and, where a bound allows, at each point between samples. Each stretch
 * above the level is reduced to its largest point, and the list is returned largest first.
 */
#include "match/excursions.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

std::vector<displacement_peak> excursions_above(const exact_oscillators& osc, std::size_t i,
                                                std::span<const double> acc, double level) {
  std::vector<displacement_peak> found;
  const std::size_t n = acc.size();
  if (n == 0) return found;
  const double dt = osc.dt(), h = osc.damping();
  const double w = 2.0 * std::numbers::pi / osc.period(i), wd = w * std::sqrt(1.0 - h * h);
  const int sub = osc.sub(i);
  const step_matrix& m = osc.step(i);
  std::vector<exact_oscillators::point_coefficients> points;
  for (int j = 1; j < sub; ++j) points.push_back(osc.point(i, j));
  displacement_peak now;  // the excursion under way, sd 0 when none
  auto close = [&] {
    if (now.sd > 0.0) found.push_back(now);
    now = displacement_peak{};
  };
  auto note = [&](double x, std::size_t step, int part) {
    // A point at or below the level ends the running excursion, and a change of sign ends it too,
    // so each excursion keeps one sign.
    if (std::fabs(x) <= level) return close();
    if (now.sd > 0.0 && (x < 0.0) != (now.x < 0.0)) close();
    if (std::fabs(x) > now.sd) {
      now.sd = std::fabs(x);
      now.x = x;
      now.step = step;
      now.part = part;
      now.time = static_cast<double>(step) * dt + dt * part / sub;
    }
  };
  double x = 0.0, v = 0.0;
  // Past the last sample g0 and g1 are zero, so the tail steps follow the free vibration after the
  // record.
  const std::size_t steps = n - 1 + osc.tail(i);
  for (std::size_t k = 0; k < steps; ++k) {
    const double g0 = k < n ? acc[k] : 0.0, g1 = k + 1 < n ? acc[k + 1] : 0.0;
    // Between samples only where the step's bound reaches the level (the
    // amplitude of the free vibration from (x, v) plus what the ground adds).
    if (sub > 1) {
      const double b = (v + h * w * x) / wd;
      // When the bound stays below the level, no point inside the step can exceed it, so the
      // excursion is closed without evaluating the points.
      if (std::sqrt(x * x + b * b) + osc.reach(i) * std::max(std::fabs(g0), std::fabs(g1)) > level) {
        for (int j = 1; j < sub; ++j) {
          const exact_oscillators::point_coefficients& p = points[static_cast<std::size_t>(j - 1)];
          note((p.m11 * x + p.m12 * v) + (p.p * g0 + p.q * g1), k, j);
        }
      } else {
        close();
      }
    }
    const double xn = (m.a11 * x + m.a12 * v) + (m.b11 * g0 + m.b12 * g1);
    const double vn = (m.a21 * x + m.a22 * v) + (m.b21 * g0 + m.b22 * g1);
    x = xn;
    v = vn;
    note(x, k + 1, 0);
  }
  close();
  // Stable, so equal peaks keep their time order.
  std::stable_sort(found.begin(), found.end(),
                   [](const displacement_peak& a, const displacement_peak& b) { return a.sd > b.sd; });
  return found;
}

}  // namespace fw
