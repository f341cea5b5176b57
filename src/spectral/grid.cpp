#include "spectral/grid.hpp"

#include "core/constants.hpp"

namespace fw {

void build_period_grid(double* period, int nfft, double T, double df) {
  period[0] = T + T;
  for (int j = 1; j <= nfft / 2; ++j) period[j] = 1.0 / grid_frequency(j, df);
}

void resample_target(int table_count, const double* table_period, const double* table_sa,
                     int nfft, double df, const target_arrays& out) {
  const int n = table_count;
  double* F = out.table_freq;
  double* S = out.table_freq_sa;
  for (int i = 0; i < n; ++i) {
    F[n - 1 - i] = 1.0 / table_period[i];
    S[n - 1 - i] = table_sa[i];
  }
  for (int j = 0; j <= nfft / 2; ++j) {
    const double f = grid_frequency(j, df);
    double sa = 0.0;
    if (n >= 1 && f < F[0]) sa = 0.0;
    // Every interval is tested; a later match overwrites an earlier one, and an
    // interval with equal or descending ends never matches.
    for (int k = 0; k + 1 < n; ++k) {
      if (F[k] < f && f <= F[k + 1])
        sa = ((S[k + 1] - S[k]) * (f - F[k])) / (F[k + 1] - F[k]) + S[k];
    }
    if (n >= 1 && f > F[n - 1]) sa = 0.0;
    out.target_sa[j] = sa;
    out.target_sv[j] = f > 0.0 ? sa / (f * TWO_PI_SINGLE) : 0.0;
  }
}

}  // namespace fw
