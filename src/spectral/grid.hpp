// Frequency grid and the target spectrum on it.
#pragma once
#include "core/constants.hpp"

namespace fw {

// Frequency of grid index j: j in single precision, widened, times df.
inline double grid_frequency(int j, double df) {
  return widen(j) * df;
}

// period(0) = 2T, period(j) = 1/f(j) for j = 1 .. nfft/2.
void build_period_grid(double* period, int nfft, double T, double df);

struct target_arrays {
  double* table_freq;     // out: 1/period of each row, rows reversed
  double* table_freq_sa;  // out: Sa of each row, rows reversed
  double* target_sa;      // out: target acceleration on the grid
  double* target_sv;      // out: target pseudo-velocity on the grid
};

// Resamples the table (increasing period expected) onto indices 0 .. nfft/2,
// linear in frequency, zero outside the table.
void resample_target(int table_count, const double* table_period, const double* table_sa,
                     int nfft, double df, const target_arrays& out);

}  // namespace fw
