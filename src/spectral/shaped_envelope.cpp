/*
 * Builds and sizes a three-part envelope. envelope_at gives its value at a time, and
 * build_shaped_envelope samples it. envelope_d5_95 integrates the squared envelope into a
 * cumulative energy curve and reads the times at 5 % and 95 % of the total. level_for_d5_95
 * bisects on the level part, calling envelope_d5_95 once per try, until the duration matches the
 * one asked for.
 */
#include "spectral/shaped_envelope.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fw {

namespace {

double envelope_at(const envelope_shape& s, double t) {
  if (t < s.rise) {
    const double q = t / s.rise;
    return q * q;
  }
  const double decay_start = s.rise + s.level;
  if (t < decay_start) return 1.0;
  // Example: rise 5, level 20 and length 60 put the decay start at 25 s, and min(35, 35) gives 35
  // s to a tenth.
  const double to_a_tenth = std::min(s.length - decay_start, 1.75 * s.level);  // [s]
  const double rate = std::log(10.0) / to_a_tenth;
  return std::exp(-rate * (t - decay_start));
}

}  // namespace

void build_shaped_envelope(double* envelope, const envelope_shape& shape, double dt, int count) {
  for (int k = 0; k < count; ++k) envelope[k] = envelope_at(shape, static_cast<double>(k) * dt);
}

double envelope_d5_95(const envelope_shape& shape, double dt) {
  // The sample count is the length over dt, rounded to nearest. husid[k] is the trapezoid integral
  // of envelope^2 from 0 to k·dt.
  const int count = static_cast<int>(std::lround(shape.length / dt));
  std::vector<double> husid(static_cast<std::size_t>(count) + 1, 0.0);
  // previous starts at 0, which is the quadratic rise's value at t = 0.
  double previous = 0.0;
  for (int k = 1; k <= count; ++k) {
    const double e = envelope_at(shape, static_cast<double>(k) * dt);
    husid[static_cast<std::size_t>(k)] = husid[static_cast<std::size_t>(k - 1)] + 0.5 * dt * (previous + e * e);
    previous = e * e;
  }
  const double total = husid.back();
  auto time_at = [&](double fraction) {
    const double level = fraction * total;
    // The first sample whose cumulative energy reaches the level is found, and the time is
    // interpolated linearly inside that step. A flat step adds no fraction.
    for (std::size_t k = 1; k < husid.size(); ++k)
      if (husid[k] >= level) {
        const double rise = husid[k] - husid[k - 1];
        return (static_cast<double>(k - 1) + (rise > 0.0 ? (level - husid[k - 1]) / rise : 0.0)) * dt;
      }
    return static_cast<double>(count) * dt;
  };
  return time_at(0.95) - time_at(0.05);
}

double level_for_d5_95(envelope_shape shape, double d5_95, double dt) {
  // D5-95 grows with the level part: bisection between none and all the
  // motion leaves after the rise and a one-second decay.
  double low = 0.5, high = shape.length - shape.rise - 1.0;
  if (high <= 0.0) return -1.0;
  shape.level = low;
  const double shortest = envelope_d5_95(shape, dt);
  shape.level = high;
  const double longest = envelope_d5_95(shape, dt);
  // A target outside the durations of the two ends is refused, so the bisection starts with the
  // target between them.
  if (d5_95 < shortest || d5_95 > longest) return -1.0;
  // At most 60 halvings, stopping once the bracket is narrower than 1e-6 s. The midpoint of the
  // last bracket is returned.
  for (int i = 0; i < 60 && high - low > 1e-6; ++i) {
    shape.level = 0.5 * (low + high);
    (envelope_d5_95(shape, dt) < d5_95 ? low : high) = shape.level;
  }
  return 0.5 * (low + high);
}

}  // namespace fw
