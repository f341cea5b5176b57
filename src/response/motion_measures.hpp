// Ground-motion measures of an accelerogram.
#pragma once
#include <span>
#include <vector>

namespace fw {

struct motion_measures {
  double pga = 0.0, pga_time = 0.0;  // gal, s
  double pgv = 0.0, pgv_time = 0.0;  // cm/s, s
  double pgd = 0.0, pgd_time = 0.0;  // cm, s
  double arias = 0.0;                // Arias intensity, m/s
  double t5 = 0.0, t75 = 0.0, t95 = 0.0;  // times at 5, 75, 95 % of it, s
  double d5_75 = 0.0, d5_95 = 0.0;   // significant durations, s
  // At the end of the motion as it stands, and after the baseline correction.
  double raw_final_velocity = 0.0, raw_final_displacement = 0.0;  // cm/s, cm
  double final_velocity = 0.0, final_displacement = 0.0;          // cm/s, cm
};

// PGA from the motion as it stands. PGV and PGD from a copy corrected by
// fitwave's baseline correction (baseline_correct) and integrated the way
// fitwave integrates (integrate_motion: trapezoidal velocity,
// linear-acceleration displacement, from rest); the final velocity and
// displacement of both, the uncorrected ones showing the drift the motion
// carries. The Arias intensity is pi/(2g) times the integral of a^2 by the
// trapezoid rule, its 5, 75 and 95 % times interpolated linearly between
// samples. Sample k lies at k dt. vel and disp receive the corrected
// histories.
motion_measures measure_motion(std::span<const double> acc, double dt, std::vector<double>& vel,
                               std::vector<double>& disp);

}  // namespace fw
