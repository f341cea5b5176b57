#pragma once
#include "spectral/complex.hpp"

namespace fw {

// acc(0 .. nfft-1) from Fourier amplitudes amp(1 .. nfft/2) and phases
// phase(1 .. nfft/2-1) through a Hermitian spectrum and the unscaled transform.
void synthesize_motion(const double* amp, const double* phase, double T, int nfft, cfloat* spec,
                       double* acc);

}  // namespace fw
