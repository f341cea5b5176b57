#pragma once

namespace fw {

// 5 %-damped oscillators, one per period: sv(j) = peak |relative velocity|,
// sa(j) = peak |absolute acceleration|, by the incremental Newmark
// average-acceleration recurrence (one step per sample).
//
// The periods are integrated side by side in vector registers and on
// parallel_for's threads; every period's sv and sa are bit for bit those of
// response_spectrum_plain. `threads` bounds the threads used, the caller's
// included; 0 takes one per core.
void response_spectrum(const double* acc, double* sv, double* sa, const double* period, double dt,
                       int n, int nper, int threads = 0);

// The same recurrence, one period after the other, one step at a time: the
// reference form that defines the result.
void response_spectrum_plain(const double* acc, double* sv, double* sa, const double* period,
                             double dt, int n, int nper);

// The instruction set response_spectrum uses on this machine ("avx512f",
// "avx", "sse2"), for benchmark and test reports.
const char* response_spectrum_isa();

}  // namespace fw
