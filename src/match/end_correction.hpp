// Zero final velocity and displacement of a motion.
#pragma once
#include <span>

namespace fw {

// The velocity [cm/s] and displacement [cm] at the last sample, integrated as
// fitwave integrates (trapezoid velocity, linear-acceleration displacement,
// from rest); acc in gal, dt in s.
struct end_state {
  double velocity = 0.0;
  double displacement = 0.0;
};
end_state motion_end(std::span<const double> acc, double dt);

// The line c0 + c1 t [gal] whose removal leaves the end at rest. Both
// integrals are exact for a line, so the removal cancels the end velocity and
// displacement to rounding: with D = (n-1) dt,
//   c0 D + c1 D^2/2 = v_end,  c0 D^2/2 + c1 D^3/6 = d_end.
struct end_line {
  double c0 = 0.0;  // [gal]
  double c1 = 0.0;  // [gal/s]
};
end_line end_line_of(end_state end, double dt, std::size_t n);

// acc <- acc - (c0 + c1 t); returns the line removed.
end_line remove_end_drift(std::span<double> acc, double dt);

}  // namespace fw
