// The envelope a motion_duration asks for, refused when it cannot be made.
#pragma once
#include <optional>

#include "fitwave/fitwave.hpp"
#include "spectral/shaped_envelope.hpp"

namespace fw {

// The envelope of `duration` for random-phase mode `mode` (0 or 1) at dt [s];
// none for an empty duration (the mode's own envelope). Throws
// fitwave::error (bad_input) naming the value at fault.
std::optional<envelope_shape> shape_of(const fitwave::motion_duration& duration, int mode, double dt);

}  // namespace fw
