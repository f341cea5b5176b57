// The run driver: the stages of one run, on state the run owns.
#pragma once
#include <cstdint>
#include <functional>

#include "core/run_params.hpp"
#include "core/arrays.hpp"
#include "textio/units.hpp"
#include "spectral/phases.hpp"

namespace fw {

// Transform length: the smallest power of two not below the count, at least 2.
std::int32_t transform_length(std::int32_t analysis_length);

// Everything one run works on: its numbered files, parameters and arrays.
// Runs in different threads each own one and share nothing.
struct run_context {
  explicit run_context(std::string directory = {}) : units(std::move(directory)) {}
  unit_table units;
  run_params params;
  run_arrays arrays;
};

// Called at the start of every pass (with its number) and at its end.
struct pass_hooks {
  std::function<void(std::int32_t iteration)> starting;
  std::function<void(const run_params& p)> finished;
};

// dt and ndata of the random-phase modes (60 s or 120 s at 0.01 s).
void random_phase_sizes(run_params& p);
// Transform length and window from p.analysis_length and p.dt.
void set_transform_sizes(run_params& p);
// Period grid, envelope, phases and the target on the grid, for sizes, record
// and table already in place; the starting Fourier amplitudes are 1.5 times
// the target pseudo-velocity.
void prepare_spectra(run_params& p, run_arrays& a, phase_stream& stream);
// Synthesis, baseline, envelope, response and correction, pass after pass, on
// at most `threads` threads (0: every core).
void fitting_loop(run_params& p, run_arrays& a, const pass_hooks& hooks, int threads = 0);
// The target table's warnings ("the target table has only one row ..."),
// handed one by one to `warn_of`.
void check_inputs(const run_params& p, const run_arrays& a,
                  const std::function<void(const std::string&)>& warn_of);

// How a whole run meets its user.
struct run_settings {
  std::string directory;  // where the run's files are; empty: the current directory
  bool console = true;    // iteration, peak and completion lines on standard output
  bool wait = true;       // the final wait for a line on standard input (with `console`)
  std::function<void(const std::string&)> warn_of;  // warnings; standard error when empty
};

// Opens the files, reads and echoes the inputs, and prepares everything before
// the loop.
void prepare_run(run_context& run, const std::function<void(const std::string&)>& warn_of);

// One whole run of the console program; returns the exit status (0).
// Failures throw fitwave::error.
int run_fitwave(const run_settings& settings = {});

}  // namespace fw
