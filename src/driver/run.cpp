#include "driver/run.hpp"

#include <cmath>
#include <string>

#include "driver/arrays.hpp"
#include "files/final_analysis.hpp"
#include "files/input_files.hpp"
#include "files/result_files.hpp"
#include "records/units.hpp"
#include "response/baseline.hpp"
#include "response/correction.hpp"
#include "response/response_spectrum.hpp"
#include "spectral/envelope.hpp"
#include "spectral/grid.hpp"
#include "spectral/phases.hpp"
#include "spectral/synthesis.hpp"

namespace fw {

std::int32_t transform_length(std::int32_t analysis_length) {
  std::int32_t nfft = 2;
  if (analysis_length > 2)
    while (nfft < analysis_length) nfft *= 2;
  return nfft;
}

namespace {

// ndata, dt and the count the transform length comes from, by phase mode.
void establish_sizes(run_params& p, run_arrays& a) {
  if (p.idphs == 2) {
    read_recorded_wave(p, a.acc);
    p.analysis_length = 6000;  // recorded phases always use an 8192-point transform
    return;
  }
  const double duration = p.idphs == 1 ? 120.0 : 60.0;
  p.dt = static_cast<double>(0.01f);
  p.ndata = static_cast<std::int32_t>(duration / p.dt + static_cast<double>(0.1f));
  p.analysis_length = p.ndata;
  echo_sizes(p);
}

void warn_about_inputs(const run_params& p, const run_arrays& a) {
  if (p.idphs == 2 && p.ndata > p.nfft)
    warn("the recorded wave has " + std::to_string(p.ndata) + " samples; only the first " +
         std::to_string(p.nfft) + " are fitted and written to the result files");
  const char* zero_target = ": the target is zero at every period";
  if (p.table_count == 0) {
    warn(std::string("the target table has no rows") + zero_target);
  } else if (p.table_count == 1) {
    warn(std::string("the target table has only one row") + zero_target);
  } else {
    for (std::int32_t i = 1; i < p.table_count; ++i) {
      if (a.table_period[i] < a.table_period[i - 1]) {
        warn("the target table is not in increasing period order (row " + std::to_string(i + 1) +
             " after its title); the target may be zero at every period");
        break;
      }
    }
  }
}

}  // namespace

// Synthesis, baseline, envelope, response and correction until the fit is
// within tolerance or itmax passes have run (at least one pass).
void fitting_loop(run_params& p, run_arrays& a) {
  p.iteration = 0;
  do {
    ++p.iteration;
    report_iteration(p.iteration);
    synthesize_motion(a.amp, a.phase, p.T, p.nfft, a.spec, a.acc);
    baseline_correct(a.acc, a.vel, a.disp, p.dt, p.nfft);
    if (p.idphs <= 1)
      for (std::int32_t k = 0; k < p.nfft; ++k) a.acc[k] = a.acc[k] * a.envelope[k];
    p.peak_acc = 0.0;
    for (std::int32_t k = 0; k < p.nfft; ++k)
      if (std::fabs(a.acc[k]) > p.peak_acc) p.peak_acc = std::fabs(a.acc[k]);
    response_spectrum(a.acc, a.sv, a.sa, a.period, p.dt, p.nfft, p.nfreq);
    correction_ratio(p.nfreq, a.target_sv, a.sv, a.target_sa, a.sa, a.amp, a.ratio);
    p.fit_error = fit_error_of(a.ratio, p.nfreq);
  } while (p.fit_error > FIT_TOLERANCE && p.iteration < p.itmax);
}

void prepare_run(run_params& p, run_arrays& a) {
  open_run_files();
  read_control(p);
  establish_sizes(p, a);

  p.nfft = transform_length(p.analysis_length);
  p.T = static_cast<double>(static_cast<float>(p.nfft)) * p.dt;
  p.df = 1.0 / p.T;
  p.nfreq = p.nfft / 2 + 1;
  echo_transform_length(p.nfft);

  build_period_grid(a.period, p.nfft, p.T, p.df);
  if (p.idphs <= 1) build_envelope(a.envelope, p.idphs, p.dt, p.nfft);
  if (p.idphs <= 1)
    random_phases(a.phase, p.nfft / 2 + 2);
  else
    recorded_phases(a.acc, a.spec, p.nfft, a.phase, p.nfft / 2 + 2);

  read_target_table(p, a.table_period, a.table_sa);
  warn_about_inputs(p, a);
  resample_target(p.table_count, a.table_period, a.table_sa, p.nfft, p.df,
                  {a.table_freq, a.table_freq_sa, a.target_sa, a.target_sv, a.amp});
}

void close_run_files() {
  for (int unit : {UNIT_CONTROL, UNIT_TARGET, UNIT_ECHO, UNIT_OUT_WAVE, UNIT_OUT_SPEC})
    close_unit(unit);
  flush_units();
}

int run_fitwave() {
  run_arrays& a = working_arrays();
  run_params p;
  prepare_run(p, a);
  fitting_loop(p, a);

  final_analysis(a.acc, a.spec_final, a.fourier_amp, a.final_phase, p.nfft, p.T);
  write_results(p, a);
  finish_run();
  close_run_files();
  return 0;
}

}  // namespace fw
