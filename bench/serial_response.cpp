// The driver's response spectrum replaced by the serial recurrence.
#include "response/response_spectrum.hpp"

namespace fw {

void response_spectrum(const double* acc, double* sv, double* sa, const double* period, double dt,
                       int n, int nper, int) {
  response_spectrum_plain(acc, sv, sa, period, dt, n, nper);
}

}  // namespace fw
