#pragma once
#include "spectral/complex.hpp"

namespace fw {

// Fourier amplitude (cm/s) and phase of the final time history acc(0 .. nfft-1)
// at indices 0 .. nfft/2, by the scaled transform in spec_final.
void final_analysis(const double* acc, cfloat* spec_final, double* fourier_amp,
                    double* final_phase, int nfft, double T);

}  // namespace fw
