// The working arrays of one run, sized for its transform length, record and
// target table; zero-filled when sized.
#pragma once
#include <vector>

#include "core/run_params.hpp"
#include "spectral/complex.hpp"

namespace fw {

struct run_arrays {
  std::vector<double> acc;            // time history [gal] (recorded samples first in mode 2)
  std::vector<double> envelope;       // envelope of each sample (modes 0 and 1)
  std::vector<double> period;         // period of each frequency index [s]; index 0 holds 2T
  std::vector<double> phase;          // fixed phase of each frequency index [rad]
  std::vector<double> table_period;   // target rows in file order [s]
  std::vector<double> table_sa;       // [gal]
  std::vector<double> table_freq;     // target rows as frequency, reversed [Hz]
  std::vector<double> table_freq_sa;  // [gal]
  std::vector<double> target_sa;      // target on the grid [gal]
  std::vector<double> target_sv;      // [cm/s]
  std::vector<double> amp;            // Fourier amplitude being fitted [cm/s]
  std::vector<double> vel;            // baseline correction scratch [cm/s]
  std::vector<double> disp;           // [cm]
  std::vector<double> sv;             // computed response spectra [cm/s]
  std::vector<double> sa;             // [gal]
  std::vector<double> ratio;          // correction factor per index
  std::vector<double> fourier_amp;    // final analysis [cm/s]
  std::vector<double> final_phase;    // [rad]
  std::vector<cfloat> spec;           // transform work array of the loop
  std::vector<cfloat> spec_final;     // transform work array of the final analysis
};

// Sizes every array for the run's nfft, ndata and table_count. The record
// samples already in acc and the table rows are kept.
void size_arrays(run_arrays& a, const run_params& p);

}  // namespace fw
