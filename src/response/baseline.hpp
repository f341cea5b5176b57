#pragma once

namespace fw {

// vel, disp <- trapezoid velocity and linear-acceleration displacement of acc.
void integrate_motion(const double* acc, double* vel, double* disp, double dt, int n);

// Removes the line a0 + a1 t that zeroes the end velocity and minimises the
// weighted squared displacement, then restores the record's peak. vel and disp
// are scratch. An all-zero record is left at zero.
void baseline_correct(double* acc, double* vel, double* disp, double dt, int n);

}  // namespace fw
