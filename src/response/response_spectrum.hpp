#pragma once

namespace fw {

// 5 %-damped oscillators, one per period: sv(j) = peak |relative velocity|,
// sa(j) = peak |absolute acceleration|, by the incremental Newmark
// average-acceleration recurrence (one step per sample).
void response_spectrum(const double* acc, double* sv, double* sa, const double* period, double dt,
                       int n, int nper);

}  // namespace fw
