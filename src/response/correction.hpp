#pragma once

namespace fw {

// ratio(j) = the smaller of target/computed for velocity and acceleration
// (1 where the computed response is below 1e-7); amp(j) *= ratio(j).
void correction_ratio(int nfreq, const double* target_sv, const double* sv,
                      const double* target_sa, const double* sa, double* amp, double* ratio);

// Root-mean-square deviation of the ratios from 1.
double fit_error_of(const double* ratio, int nfreq);

// The fitting loop goes on while the error exceeds 0.05 (single precision, widened).
constexpr double FIT_TOLERANCE = 0.05000000074505806;

}  // namespace fw
