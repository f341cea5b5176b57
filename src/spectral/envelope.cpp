/*
 * Fills one envelope value per sample from the sample time k·dt: a quadratic rise over the first 5
 * s, a plateau of 1, then an exponential decay from 35 s when idphs is 1, or from 25 s for any
 * other idphs.
 */
#include "spectral/envelope.hpp"

#include <cmath>

#include "core/constants.hpp"

namespace fw {

void build_envelope(double* envelope, int idphs, double dt, int nfft) {
  const double rise_time = 5.0;
  const double decay_start = idphs == 1 ? 35.0 : 25.0;
  // The decay rates are single-precision literals widened to double, so they carry float rounding.
  const double decay_rate =
      idphs == 1 ? static_cast<double>(-0.027f) : static_cast<double>(-0.066f);
  for (int k = 0; k < nfft; ++k) {
    double t = widen(k) * dt;
    if (t < rise_time) {
      double q = t / rise_time;
      envelope[k] = q * q;
    } else if (t >= decay_start) {
      envelope[k] = std::exp(decay_rate * (t - decay_start));
    } else {
      envelope[k] = 1.0;
    }
  }
}

}  // namespace fw
