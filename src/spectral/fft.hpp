// In-place radix-2 transforms of single-precision complex arrays.
#pragma once
#include "spectral/complex.hpp"

namespace fw {

// x(k) <- sum_m x(m) exp(+2 pi i k m / n): spectrum to time history.
void fft_unscaled(cfloat* x, int n);
// x(k) <- (1/n) sum_m x(m) exp(-2 pi i k m / n): time history to spectrum.
void fft_scaled(cfloat* x, int n);

}  // namespace fw
