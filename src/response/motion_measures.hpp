// Ground-motion measures of an accelerogram.
#pragma once
#include <span>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

using fitwave::motion_measures;

// PGA from the motion as it stands. PGV and PGD from a copy corrected by
// fitwave's baseline correction (baseline_correct) and integrated the way
// fitwave integrates (integrate_motion: trapezoidal velocity,
// linear-acceleration displacement, from rest); the final velocity and
// displacement of both, the uncorrected ones showing the drift the motion
// carries. The Arias intensity is pi/(2g) times the integral of a^2 by the
// trapezoid rule, its 5, 75 and 95 % times interpolated linearly between
// samples. Sample k lies at k dt. vel and disp receive the corrected
// histories. Without `corrected`, PGV, PGD and the histories are those of the
// motion as it stands (for a motion that ends at rest).
motion_measures measure_motion(std::span<const double> acc, double dt, std::vector<double>& vel,
                               std::vector<double>& disp, bool corrected = true);

}  // namespace fw
