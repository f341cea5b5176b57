// The parameters and sizes of one run, and the numbered files it uses; below
// both the input and result files and the driver.
#pragma once
#include <cstdint>

#include "textio/layout.hpp"

namespace fw {

// Units of the run's files.
enum run_unit : int {
  UNIT_CONTROL = 1,   // data_wave.txt
  UNIT_TARGET = 2,    // target_spectrum.txt
  UNIT_WAVE = 3,      // result wave file, named in the control file
  UNIT_RECORD = 4,    // recorded wave file (idphs 2)
  UNIT_ECHO = 10,     // out_data.txt
  UNIT_OUT_WAVE = 11, // out_wave.txt
  UNIT_OUT_SPEC = 12, // out_spectrum.txt
};

struct run_params {
  text80 title = blank_text();
  text80 wave_name = blank_text();
  text80 record_name = blank_text();
  std::int32_t idphs = 0;       // 0: random 60 s, 1: random 120 s, 2: recorded phases
  double dampf = 0.0;           // echoed only
  std::int32_t itmax = 0;       // iteration limit
  std::int32_t ndata = 0;       // samples of the result motion
  double dt = 0.0;              // sampling interval [s]
  std::int32_t table_count = 0; // target rows
  std::int32_t analysis_length = 0;
  std::int32_t nfft = 0;        // transform length, a power of two
  std::int32_t nfreq = 0;       // nfft/2 + 1 frequency indices
  double T = 0.0;               // transform window [s]
  double df = 0.0;              // frequency step [Hz]
  std::int32_t iteration = 0;
  double peak_acc = 0.0;        // [gal]
  double fit_error = 0.0;
};

// Samples written to out_wave.txt and the wave file: in mode 2 only the first
// nfft samples are fitted; the rest would be the recorded input unchanged.
inline std::int32_t written_samples(const run_params& p) {
  return p.idphs == 2 ? (p.ndata < p.nfft ? p.ndata : p.nfft) : p.ndata;
}

}  // namespace fw
