// The serial recurrence, one period after the other and one step after the
// other. Kept in a file of its own so that a benchmark build can link it in as
// the driver's response_spectrum.
#include <cmath>

#include "response/newmark.hpp"
#include "response/response_spectrum.hpp"

namespace fw {

void response_spectrum_plain(const double* acc, double* sv, double* sa, const double* period,
                             double dt, int n, int nper) {
  if (nper < 1) return;
  const newmark_steps steps = newmark_steps_for(dt);
  const double K2 = steps.k2, K4 = steps.k4, C2 = steps.c2;
  for (int j = 0; j < nper; ++j) {
    const auto [c, khat] = newmark_oscillator_for(period[j], steps);
    double v = 0.0;
    double ar = -acc[0];
    double mv = 0.0;
    double ma = 0.0;
    for (int k = 1; k < n; ++k) {
      const double dag = acc[k] - acc[k - 1];
      const double dp = ((v * c) + ar) * 2.0 + ((0.0 - dag) + (v * K2));
      const double du = dp / khat;
      const double dv = (C2 * du) - (v * 2.0);
      const double da = ((du * K4) - (ar * 2.0)) - (v * K2);
      v = v + dv;
      ar = ar + da;
      const double aabs = std::fabs((dag + acc[k - 1]) + ar);
      if (aabs > ma) ma = aabs;
      if (std::fabs(v) > mv) mv = std::fabs(v);
    }
    sv[j] = mv;
    sa[j] = ma;
  }
}

}  // namespace fw
