/*
 * Builds a Hermitian spectrum from amplitudes and phases, with each bin divided by T and rounded
 * to single precision. The unscaled transform then turns it into a time history, and only its real
 * part is kept.
 */
#include "spectral/synthesis.hpp"

#include <cmath>

#include "spectral/fft.hpp"

namespace fw {

namespace {

// (a, b) / (T, 0) by the full complex division, rounded to single precision.
cfloat divide_by_window(double a, double b, double T) {
  double q = 1.0 / (T * T + 0.0 * 0.0);
  double re = (a * T + b * 0.0) * q;
  double im = (b * T - a * 0.0) * q;
  return {static_cast<float>(re), static_cast<float>(im)};
}

}  // namespace

void synthesize_motion(const double* amp, const double* phase, double T, int nfft, cfloat* spec,
                       double* acc) {
  const int half = nfft / 2;
  // The zero-frequency bin is set to zero, so amp[0] and phase[0] are never read.
  spec[0] = {0.0f, 0.0f};
  for (int k = 1; k < half; ++k) {
    double c = static_cast<float>(std::cos(phase[k]));
    double s = static_cast<float>(std::sin(phase[k]));
    cfloat x = divide_by_window(amp[k] * c, amp[k] * s, T);
    spec[k] = x;
    spec[nfft - k] = {x.re, -x.im};
  }
  spec[half] = divide_by_window(amp[half], 0.0, T);
  // The Nyquist bin is forced real to keep the spectrum Hermitian, and phase[half] is never read.
  spec[half].im = 0.0f;
  fft_unscaled(spec, nfft);
  for (int n = 0; n < nfft; ++n) acc[n] = spec[n].re;
}

}  // namespace fw
