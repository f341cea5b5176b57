// The run driver: parameters and sizes of one run, and the run itself.
#pragma once
#include <cstdint>

#include "records/layout.hpp"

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
  double dt = 0.0;              // sampling interval, s
  std::int32_t table_count = 0; // target rows
  std::int32_t analysis_length = 0;
  std::int32_t nfft = 0;        // transform length, a power of two
  std::int32_t nfreq = 0;       // nfft/2 + 1 frequency indices
  double T = 0.0;               // transform window, s
  double df = 0.0;              // frequency step, Hz
  std::int32_t iteration = 0;
  double peak_acc = 0.0;
  double fit_error = 0.0;
};

// Transform length: the smallest power of two not below the count, at least 2.
std::int32_t transform_length(std::int32_t analysis_length);

struct run_arrays;

// Opens the files, reads and echoes the inputs, and prepares the sizes, the
// period grid, the envelope, the phases and the target (everything before the loop).
void prepare_run(run_params& p, run_arrays& a);
// Synthesis, baseline, envelope, response and correction, pass after pass.
void fitting_loop(run_params& p, run_arrays& a);
// Closes units 1, 2, 10, 11 and 12.
void close_run_files();

// One whole run in the current directory; returns the exit status (0).
int run_fitwave();

}  // namespace fw
