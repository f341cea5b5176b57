/*
 * Drives one run: sizes from the phase mode or the record, the target table, the spectra, then
 * passes that synthesize a motion from amplitudes and phases, correct its baseline, apply the
 * envelope, compute response spectra and adjust the amplitudes until the fit error is within
 * FIT_TOLERANCE or itmax passes are done. fitwave::generate uses the same stages on in-memory
 * inputs; run_fitwave adds the numbered files. Stages depend on each other's results, so sizes
 * come before transform sizes, and those before the target table and the spectra.
 */
#include "driver/run.hpp"

#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "spectral/final_analysis.hpp"
#include "files/input_files.hpp"
#include "files/result_files.hpp"
#include "response/baseline.hpp"
#include "response/correction.hpp"
#include "response/response_spectrum.hpp"
#include "spectral/envelope.hpp"
#include "spectral/grid.hpp"
#include "spectral/synthesis.hpp"

namespace fw {

// 6000 samples give 8192; a count of 2 or less, zero and negative included, gives 2 since the loop
// is skipped.
std::int32_t transform_length(std::int32_t analysis_length) {
  std::int32_t nfft = 2;
  if (analysis_length > 2)
    while (nfft < analysis_length) nfft *= 2;
  return nfft;
}

void set_transform_sizes(run_params& p) {
  p.nfft = transform_length(p.analysis_length);
  // 8192 samples at about 0.01 s give a window of about 81.92 s, a df of about 0.0122 Hz and 4097
  // frequency indices.
  p.T = widen(p.nfft) * p.dt;
  p.df = 1.0 / p.T;
  p.nfreq = p.nfft / 2 + 1;
}

void random_phase_sizes(run_params& p) {
  const double duration = p.idphs == 1 ? 120.0 : 60.0;
  p.dt = widen(0.01);
  // 60 s gives 6000 samples, 120 s gives 12000; the added 0.1 keeps a quotient just short of a
  // whole number from truncating one sample low.
  p.ndata = static_cast<std::int32_t>(duration / p.dt + widen(0.1));
  p.analysis_length = p.ndata;
}

void check_inputs(const run_params& p, const run_arrays& a,
                  const std::function<void(const std::string&)>& warn_of) {
  // Only mode 2 can have more samples than the transform, since the random modes size the
  // transform from ndata.
  if (p.idphs == 2 && p.ndata > p.nfft)
    warn_of("the recorded wave has " + std::to_string(p.ndata) + " samples; only the first " +
            std::to_string(p.nfft) + " are fitted and written to the result files");
  const char* zero_target = ": the target is zero at every period";
  if (p.table_count == 0) {
    warn_of(std::string("the target table has no rows") + zero_target);
  } else if (p.table_count == 1) {
    warn_of(std::string("the target table has only one row") + zero_target);
  } else {
    // Only a decrease is flagged, once, at the first place found; equal neighbouring periods pass.
    // The row number is 1-based.
    for (std::int32_t i = 1; i < p.table_count; ++i) {
      if (a.table_period[i] < a.table_period[i - 1]) {
        warn_of("the target table is not in increasing period order (row " + std::to_string(i + 1) +
                " after its title); the target may be zero at every period");
        break;
      }
    }
  }
}

void prepare_spectra(run_params& p, run_arrays& a, phase_stream& stream) {
  size_arrays(a, p);
  build_period_grid(a.period.data(), p.nfft, p.T, p.df);
  if (p.idphs <= 1) build_envelope(a.envelope.data(), p.idphs, p.dt, p.nfft);
  // nfft/2 + 2 phases, one more than the nfreq indices: 4098 for an nfft of 8192.
  if (p.idphs <= 1)
    random_phases(stream, a.phase.data(), p.nfft / 2 + 2);
  else
    recorded_phases(a.acc.data(), a.spec.data(), p.nfft, a.phase.data(), p.nfft / 2 + 2);
  resample_target(p.table_count, a.table_period.data(), a.table_sa.data(), p.nfft, p.df,
                  {a.table_freq.data(), a.table_freq_sa.data(), a.target_sa.data(),
                   a.target_sv.data()});
  // The fit starts from Fourier amplitudes of 1.5 times the target pseudo-velocity.
  for (std::int32_t j = 0; j <= p.nfft / 2; ++j) a.amp[j] = 1.5 * a.target_sv[j];
}

// Synthesis, baseline, envelope, response and correction until the fit is
// within tolerance or itmax passes have run (at least one pass).
void fitting_loop(run_params& p, run_arrays& a, const pass_hooks& hooks, int threads) {
  // Counting restarts at zero, so iteration ends as the number of passes run.
  p.iteration = 0;
  // A do-while: one pass runs even when itmax is 0 or less.
  do {
    ++p.iteration;
    if (hooks.starting) hooks.starting(p.iteration);
    synthesize_motion(a.amp.data(), a.phase.data(), p.T, p.nfft, a.spec.data(), a.acc.data());
    baseline_correct(a.acc.data(), a.vel.data(), a.disp.data(), p.dt, p.nfft);
    // Mode 2 gets no envelope; the random modes multiply each of the nfft samples by its envelope
    // value.
    if (p.idphs <= 1)
      for (std::int32_t k = 0; k < p.nfft; ++k) a.acc[k] = a.acc[k] * a.envelope[k];
    // Reset each pass, so peak_acc is the largest absolute sample of the last pass's motion.
    p.peak_acc = 0.0;
    for (std::int32_t k = 0; k < p.nfft; ++k)
      if (std::fabs(a.acc[k]) > p.peak_acc) p.peak_acc = std::fabs(a.acc[k]);
    response_spectrum(a.acc.data(), a.sv.data(), a.sa.data(), a.period.data(), p.dt, p.nfft,
                      p.nfreq, threads);
    correction_ratio(p.nfreq, a.target_sv.data(), a.sv.data(), a.target_sa.data(), a.sa.data(),
                     a.amp.data(), a.ratio.data());
    p.fit_error = fit_error_of(a.ratio.data(), p.nfreq);
    // finished sees the pass's fit error before the loop condition tests it.
    if (hooks.finished) hooks.finished(p);
  } while (p.fit_error > FIT_TOLERANCE && p.iteration < p.itmax);
}

namespace {

// ndata, dt and the count the transform length comes from, by phase mode.
void establish_sizes(run_context& run) {
  run_params& p = run.params;
  if (p.idphs == 2) {
    // Mode 2 takes ndata and dt from the record file and transforms a fixed count, with no size
    // echo.
    read_recorded_wave(run.units, p, run.arrays.acc);
    p.analysis_length = RECORDED_TRANSFORM_LENGTH;
    return;
  }
  random_phase_sizes(p);
  echo_sizes(run.units, p);
}

void close_run_files(unit_table& u) {
  for (int unit : {UNIT_CONTROL, UNIT_TARGET, UNIT_ECHO, UNIT_OUT_WAVE, UNIT_OUT_SPEC})
    u.close(unit);
  u.flush();
}

}  // namespace

void prepare_run(run_context& run, const std::function<void(const std::string&)>& warn_of) {
  run_params& p = run.params;
  // The control file gives the mode, the mode gives the sizes, and the transform length is echoed
  // before the target table is read.
  open_run_files(run.units);
  read_control(run.units, p);
  establish_sizes(run);
  set_transform_sizes(p);
  echo_transform_length(run.units, p.nfft);
  read_target_table(run.units, p, run.arrays.table_period, run.arrays.table_sa);
  check_inputs(p, run.arrays, warn_of);
  phase_stream stream;  // the default seed: fitwave's own phases
  prepare_spectra(p, run.arrays, stream);
}

int run_fitwave(const run_settings& settings) {
  run_context run(settings.directory);
  // Without a warn_of, warnings go to warn.
  if (settings.warn_of)
    prepare_run(run, settings.warn_of);
  else
    prepare_run(run, [](const std::string& w) { warn(w); });
  run_params& p = run.params;
  run_arrays& a = run.arrays;
  pass_hooks hooks;
  // Only the console run reports each pass's start; no finished hook is set here.
  if (settings.console) hooks.starting = [&run](std::int32_t i) { report_iteration(run.units, i); };
  // threads takes its default 0: one per core.
  fitting_loop(p, a, hooks);

  // Runs on the last pass's motion, in its own spec_final work array, so spec is left as the loop
  // left it.
  final_analysis(a.acc.data(), a.spec_final.data(), a.fourier_amp.data(), a.final_phase.data(),
                 p.nfft, p.T);
  write_results(run.units, p, a, settings.console);
  if (settings.console) finish_run(run.units, settings.wait);
  close_run_files(run.units);
  // Always 0: every failure leaves by an exception.
  return 0;
}

}  // namespace fw
