// The envelope of a random-phase motion of a chosen length and strong-motion
// duration: the shape of fitwave's own envelope (a quadratic rise, a level
// part, an exponential decay), in the proportions of its 60 s envelope: the
// decay falls to a tenth in 1.75 times the level part (35 s after 20 s), or
// by the end of a motion too short for that, and goes on falling after.
#pragma once

namespace fw {

struct envelope_shape {
  double rise = 5.0;     // quadratic rise [s]
  double level = 20.0;   // level part after it [s]
  double length = 60.0;  // the motion [s]; the decay fills the rest
};

// Envelope values for samples 0 .. count-1 at dt [s].
void build_shaped_envelope(double* envelope, const envelope_shape& shape, double dt, int count);

// The significant duration D5-95 [s] of the envelope's own energy, the
// integral of envelope^2 over the motion's length at dt [s]: the D5-95 a
// stationary motion under it has on average.
double envelope_d5_95(const envelope_shape& shape, double dt);

// The level part [s] that gives `shape` (its rise and length kept) an
// envelope D5-95 of `d5_95` [s]; a negative value when no level part from 0
// to the length less the rise and one second reaches it (at least half a
// second of level part).
double level_for_d5_95(envelope_shape shape, double d5_95, double dt);

}  // namespace fw
