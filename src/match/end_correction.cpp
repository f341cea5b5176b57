/*
 * Integrates a record to its final velocity and displacement, solves for the line that cancels
 * them, and subtracts that line in place. remove_end_drift chains the other two, so the end comes
 * to rest only under the integration rules used in motion_end.
 */
#include "match/end_correction.hpp"

namespace fw {

end_state motion_end(std::span<const double> acc, double dt) {
  end_state e;
  for (std::size_t k = 0; k + 1 < acc.size(); ++k) {
    // Displacement uses the velocity from before this step, so it must be updated before the
    // velocity.
    e.displacement += (acc[k + 1] / 6.0 + acc[k] / 3.0) * dt * dt + e.velocity * dt;
    e.velocity += (acc[k] + acc[k + 1]) * 0.5 * dt;
  }
  return e;
}

end_line end_line_of(end_state end, double dt, std::size_t n) {
  if (n < 2) return {};
  const double d = static_cast<double>(n - 1) * dt;
  // The 2 x 2 system solved in closed form.
  end_line l;
  l.c0 = (6.0 * end.displacement / d - 2.0 * end.velocity) / d;
  l.c1 = (6.0 * end.velocity - 12.0 * end.displacement / d) / (d * d);
  return l;
}

end_line remove_end_drift(std::span<double> acc, double dt) {
  const end_line l = end_line_of(motion_end(acc, dt), dt, acc.size());
  for (std::size_t k = 0; k < acc.size(); ++k) acc[k] -= l.c0 + l.c1 * (static_cast<double>(k) * dt);
  return l;
}

}  // namespace fw
