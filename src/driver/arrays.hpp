// The run's working arrays: fixed capacity, zero-filled, alive for the whole run.
#pragma once
#include <cstdint>

#include "spectral/complex.hpp"

namespace fw {

constexpr std::int64_t ARRAY_CAPACITY = 10'000'000;

struct run_arrays {
  double* acc;            // time history (recorded samples first in mode 2)
  double* envelope;       // envelope of each sample (modes 0 and 1)
  double* period;         // period of each frequency index; index 0 holds 2T
  double* phase;          // fixed phase of each frequency index
  double* table_period;   // target rows in file order
  double* table_sa;
  double* table_freq;     // target rows as frequency, reversed
  double* table_freq_sa;
  double* target_sa;      // target on the grid
  double* target_sv;
  double* amp;            // Fourier amplitude being fitted
  double* vel;            // baseline correction scratch
  double* disp;
  double* sv;             // computed response spectra
  double* sa;
  double* ratio;          // correction factor per index
  double* fourier_amp;    // final analysis
  double* final_phase;
  cfloat* spec;           // transform work array of the loop
  cfloat* spec_final;     // transform work array of the final analysis
};

// The arrays, reserved on first use as zero pages that take memory only when
// touched, so a run's working set is what its sizes need.
run_arrays& working_arrays();

}  // namespace fw
