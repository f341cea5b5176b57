// fitwave::generate: the console program's run on in-memory inputs.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/constants.hpp"
#include "driver/duration.hpp"
#include "driver/fpmode.hpp"
#include "driver/run.hpp"
#include "spectral/final_analysis.hpp"
#include "fitwave/fitwave.hpp"
#include "spectral/grid.hpp"

namespace fitwave {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw error(error_kind::bad_input, what); }

// The dt a motion was made at, as a decimal: random phases come at fitwave's
// single-precision 0.01 s, which widened is 0.009999999776482582; its
// shortest decimal, read as a double, is the 0.01 the wave file says.
double decimal_dt(double dt) {
  const float single = static_cast<float>(dt);
  if (static_cast<double>(single) != dt) return dt;  // a record's own dt, given as a double
  char digits[32];
  // to_chars on a float writes the shortest digits that read back as that float; from_chars reads
  // them as the nearest double, and leaves dt in place if parsing fails.
  const auto end = std::to_chars(digits, digits + sizeof digits, single).ptr;
  double decimal = dt;
  std::from_chars(digits, end, decimal);
  return decimal;
}

void check_options(const target_spectrum& target, const generate_options& o) {
  if (o.mode < 0 || o.mode > 2)
    refuse("mode = " + std::to_string(o.mode) +
           " is not a phase mode; use 0 (random phase, 60 s), 1 (random phase, 120 s) or 2 "
           "(phases of a recorded earthquake)");
  // Period and Sa values are paired row by row, so the counts must match.
  if (target.period.size() != target.sa.size())
    refuse("the target has " + std::to_string(target.period.size()) + " periods but " +
           std::to_string(target.sa.size()) + " Sa values");
  // The table, like the record, must fit ARRAY_CAPACITY.
  if (static_cast<std::int64_t>(target.period.size()) > fw::ARRAY_CAPACITY)
    refuse("the target table has more than " + std::to_string(fw::ARRAY_CAPACITY) + " rows");
  // The remaining checks concern only recorded-phase mode.
  if (o.mode != 2) return;
  if (!o.duration.empty())
    refuse("a length and a strong-motion duration shape motions from random phases (mode 0 or 1); mode 2 keeps "
           "the record's");
  if (!o.record) refuse("mode 2 keeps the phases of a recorded motion; give the record");
  if (static_cast<std::int64_t>(o.record->acc.size()) > fw::ARRAY_CAPACITY)
    refuse("ndata = " + std::to_string(o.record->acc.size()) + " samples exceed the capacity of " +
           std::to_string(fw::ARRAY_CAPACITY));
  // Negated so a NaN dt is refused too.
  if (!(o.record->dt > 0.0)) refuse("the sampling interval dt must be greater than 0 s");
}

}  // namespace

generated_motion generate(const target_spectrum& target, const generate_options& options) {
  // Checked before any state is set up, so a refused call changes nothing.
  check_options(target, options);
  fw::flush_to_zero_scope ftz;  // the mode fitwave's results are defined in
  fw::run_params p;
  // Arrays local to this call: concurrent calls share nothing.
  fw::run_arrays a;
  p.idphs = options.mode;
  p.itmax = options.itmax;
  if (p.idphs == 2) {
    p.dt = options.record->dt;
    p.ndata = static_cast<std::int32_t>(options.record->acc.size());
    // A fixed transform length whatever the record's size; check_inputs warns when the record is
    // longer than the transform.
    p.analysis_length = fw::RECORDED_TRANSFORM_LENGTH;
    a.acc = options.record->acc;
  } else {
    fw::random_phase_sizes(p);
  }
  // Random modes only; an empty duration gives none, and the 60 s or 120 s sizes from
  // random_phase_sizes stand.
  const std::optional<fw::envelope_shape> shape =
      p.idphs == 2 ? std::nullopt : fw::shape_of(options.duration, p.idphs, p.dt);
  if (shape) {
    // The shape's length replaces ndata: 90 s at the widened 0.01 s rounds to 9000 samples.
    p.ndata = static_cast<std::int32_t>(std::lround(shape->length / p.dt));
    p.analysis_length = p.ndata;
  }
  // Must follow every change to dt and analysis_length, since nfft, T, df and nfreq all derive
  // from them.
  fw::set_transform_sizes(p);
  a.table_period = target.period;
  a.table_sa = target.sa;
  p.table_count = static_cast<std::int32_t>(target.period.size());

  generated_motion g;
  // Warnings are collected on the result instead of printed.
  fw::check_inputs(p, a, [&g](const std::string& w) { g.warnings.push_back(w); });
  // The caller's seed decides the random phases that prepare_spectra draws; mode 2 takes its
  // phases from the record.
  fw::phase_stream stream(options.seed);
  fw::prepare_spectra(p, a, stream);
  // Overwrites the mode's own envelope that prepare_spectra built, so it must come after it.
  if (shape) fw::build_shaped_envelope(a.envelope.data(), *shape, p.dt, p.nfft);
  // Only the finished hook is set: each pass's fit error is recorded, and no iteration line is
  // printed.
  fw::fitting_loop(p, a, {{}, [&g](const fw::run_params& q) { g.fit_error.push_back(q.fit_error); }},
                   options.threads);
  fw::final_analysis(a.acc.data(), a.spec_final.data(), a.fourier_amp.data(),
                     a.final_phase.data(), p.nfft, p.T);

  g.wave.dt = decimal_dt(p.dt);
  // In mode 2 only the fitted first samples are returned, as written_samples counts them.
  g.wave.acc.assign(a.acc.begin(), a.acc.begin() + fw::written_samples(p));
  g.peak_acc = p.peak_acc;
  g.iterations = p.iteration;
  const std::size_t half = static_cast<std::size_t>(p.nfft / 2);
  for (auto* v : {&g.frequency, &g.period, &g.phase, &g.fourier, &g.sv, &g.target_sv, &g.sa,
                  &g.target_sa})
    v->reserve(half);
  // Index 0 is skipped; rows 1 to nfft/2 are reported, so an nfft of 8192 gives 4096 rows.
  for (std::size_t j = 1; j <= half; ++j) {
    g.frequency.push_back(fw::grid_frequency(static_cast<int>(j), p.df));
    g.period.push_back(a.period[j]);
    g.phase.push_back(a.final_phase[j]);
    g.fourier.push_back(a.fourier_amp[j]);
    g.sv.push_back(a.sv[j]);
    g.target_sv.push_back(a.target_sv[j]);
    g.sa.push_back(a.sa[j]);
    g.target_sa.push_back(a.target_sa[j]);
  }
  return g;
}

}  // namespace fitwave

namespace fitwave {

// The file-based run without console output, its warnings returned instead of printed.
std::vector<std::string> run_directory(const std::string& directory) {
  fw::flush_to_zero_scope ftz;
  std::vector<std::string> warnings;
  fw::run_settings settings;
  // An empty directory means the current one.
  settings.directory = directory.empty() ? std::string(".") : directory;
  // With console off no iteration lines are printed and finish_run, with its wait, is skipped.
  settings.console = false;
  settings.warn_of = [&warnings](const std::string& w) { warnings.push_back(w); };
  fw::run_fitwave(settings);
  return warnings;
}

}  // namespace fitwave
