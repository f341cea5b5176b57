// Coefficients of the incremental Newmark average-acceleration recurrence of
// a 5 %-damped oscillator, shared by the serial and the vector kernels so both
// round exactly alike.
#pragma once

#include "core/constants.hpp"

namespace fw {

// The per-record constants: K2 = 4/dt, K4 = 4/dt², C2 = 2/dt, as fitwave
// computes them.
struct newmark_steps {
  double k2, k4, c2;
};
inline newmark_steps newmark_steps_for(double dt) {
  const double k2 = 1.0 / (dt * 0.25);
  return {k2, k2 / dt, 2.0 / dt};
}

// The per-oscillator constants: damping term c = 2 h w and effective stiffness
// khat = w² + C2 c + K4, for w = 2 pi / period in fitwave's single-precision constants.
struct newmark_oscillator {
  double c, khat;
};
inline newmark_oscillator newmark_oscillator_for(double period, const newmark_steps& s) {
  const double w = TWO_PI_SINGLE / period;
  const double c = w * TWO_H_SINGLE;
  return {c, ((w * w) + (s.c2 * c)) + s.k4};
}

}  // namespace fw
