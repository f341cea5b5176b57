/*
 * Loads the time history into spec_final as single-precision complex values and applies the scaled
 * forward transform. It then writes amplitude times T and the phase for indices 0 to nfft/2, and
 * spec_final keeps the whole spectrum.
 */
#include "spectral/final_analysis.hpp"

#include <math.h>

#include "spectral/fft.hpp"

namespace fw {

void final_analysis(const double* acc, cfloat* spec_final, double* fourier_amp,
                    double* final_phase, int nfft, double T) {
  for (int k = 0; k < nfft; ++k) spec_final[k] = {static_cast<float>(acc[k]), 0.0f};
  fft_scaled(spec_final, nfft);
  for (int j = 0; j <= nfft / 2; ++j) {
    const double re = spec_final[j].re;
    const double im = spec_final[j].im;
    // The modulus is rounded to single precision before it is scaled by T.
    const double m = static_cast<float>(::sqrt(re * re + im * im));
    fourier_amp[j] = T * m;
    final_phase[j] = ::atan2f(spec_final[j].im, spec_final[j].re);
  }
}

}  // namespace fw
