/*
 * Scales each frequency's amplitude by the smaller of the velocity and acceleration target ratios.
 * fit_error_of then takes the root-mean-square of how far those written ratios are from 1.
 */
#include "response/correction.hpp"

#include <cmath>

namespace fw {

namespace {
constexpr double RESPONSE_FLOOR = 1.0000000116860974e-07;  // single-precision 1e-7, widened
}

void correction_ratio(int nfreq, const double* target_sv, const double* sv,
                      const double* target_sa, const double* sa, double* amp, double* ratio) {
  for (int j = 0; j < nfreq; ++j) {
    // A computed response below the floor leaves that ratio at 1.
    const double rv = std::fabs(sv[j]) < RESPONSE_FLOOR ? 1.0 : target_sv[j] / sv[j];
    const double ra = std::fabs(sa[j]) < RESPONSE_FLOOR ? 1.0 : target_sa[j] / sa[j];
    // Ties and not-a-number take the velocity ratio.
    ratio[j] = ra < rv ? ra : rv;
    amp[j] = amp[j] * ratio[j];
  }
}

double fit_error_of(const double* ratio, int nfreq) {
  double sum = 0.0;
  for (int j = 0; j < nfreq; ++j) {
    const double d = 1.0 - ratio[j];
    sum = sum + d * d;
  }
  return std::sqrt(sum / static_cast<double>(nfreq));
}

}  // namespace fw
