/*
 * Integrates an acceleration record to velocity and displacement, and removes a linear baseline a0
 * + a1 t from it. baseline_correct calls integrate_motion first and then uses vel and disp as
 * scratch, so on return they do not hold the corrected motion.
 */
#include "response/baseline.hpp"

#include <cmath>

#include "core/constants.hpp"

namespace fw {

void integrate_motion(const double* acc, double* vel, double* disp, double dt, int n) {
  if (n < 1) return;
  vel[0] = 0.0;
  disp[0] = 0.0;
  const double half_dt = dt * 0.5;
  for (int k = 0; k + 1 < n; ++k) {
    vel[k + 1] = (acc[k] + acc[k + 1]) * half_dt + vel[k];
    disp[k + 1] = disp[k] + ((acc[k + 1] / 6.0 + acc[k] / 3.0) * dt + vel[k]) * dt;
  }
}

void baseline_correct(double* acc, double* vel, double* disp, double dt, int n) {
  if (n < 2) return;
  const double C = 2.153846263885498;  // single-precision 28/13, widened
  integrate_motion(acc, vel, disp, dt, n);

  const double Td = widen(n - 1) * dt;
  const double three_Td = 3.0 * Td;
  for (int k = 0; k < n; ++k) {
    double t = widen(k) * dt;
    // Weights the displacement by t^2 (3 Td - 2t) before the trapezoid sum below.
    disp[k] = (((three_Td - (t + t)) * t) * t) * disp[k];
  }
  double S = (disp[0] + disp[n - 1]) * 0.5;
  for (int k = 1; k < n - 1; ++k) S = S + disp[k];
  const double I = S * dt;

  const double ve = vel[n - 1];
  const double Td2 = Td * Td;
  const double Td5 = (Td * Td2) * Td2;
  const double a1 = (C / Td2) * ((2.0 * ve) - ((15.0 / Td5) * I));
  const double a0 = (ve / Td) - ((Td * 0.5) * a1);

  double before = 0.0;
  for (int k = 0; k < n; ++k) before = std::fabs(acc[k]) > before ? std::fabs(acc[k]) : before;
  double after = 0.0;
  for (int k = 0; k < n; ++k) {
    double t = widen(k) * dt;
    acc[k] = (acc[k] - a0) - (a1 * t);
    after = std::fabs(acc[k]) > after ? std::fabs(acc[k]) : after;
  }
  // A record that is zero throughout has nothing to rescale (0/0 would be NaN).
  if (after == 0.0) return;
  // For example, a peak of 2.0 before correction and 2.5 after gives s = 0.8.
  const double s = before / after;
  for (int k = 0; k < n; ++k) acc[k] = acc[k] * s;
}

}  // namespace fw
