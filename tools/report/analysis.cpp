#include "report/report.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/library.hpp"
#include "fitwave/fourier.hpp"

namespace fwt {

namespace {

std::string in_directory(const std::string& directory, const std::string& name) {
  return directory.empty() || directory == "." ? name : directory + "/" + name;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// A requested range, clipped to the periods the target defines and the
// motion can represent.
std::pair<double, double> clip(std::pair<double, double> r, std::pair<double, double> checked) {
  return {std::max(r.first, checked.first), std::min(r.second, checked.second)};
}

// The sample nearest a time [s], for the sign of a peak.
double at_time(const std::vector<double>& y, double t, double dt) {
  if (y.empty()) return 0.0;
  const double k = std::round(t / dt);
  return y[std::min(y.size() - 1, static_cast<std::size_t>(std::max(0.0, k)))];
}

motion_view view_of(const wave_result& w) {
  motion_view v;
  v.measures = fitwave::measure_motion(w.acc, w.dt, &v.vel, &v.disp);
  // A motion that ends at rest (a matched one) is shown as written: a further
  // correction would move its displacement and make up an end drift.
  v.at_rest = std::fabs(v.measures.raw_final_velocity) <= fitwave::match_end_velocity &&
              std::fabs(v.measures.raw_final_displacement) <= fitwave::match_end_displacement;
  if (v.at_rest) v.measures = fitwave::measure_motion_as_written(w.acc, w.dt, &v.vel, &v.disp);
  const motion_measures& m = v.measures;
  v.pga = std::copysign(m.pga, at_time(w.acc, m.pga_time, w.dt));
  v.pgv = std::copysign(m.pgv, at_time(v.vel, m.pgv_time, w.dt));
  v.pgd = std::copysign(m.pgd, at_time(v.disp, m.pgd_time, w.dt));
  return v;
}

}  // namespace

run_inputs read_inputs(const report_sources& s) {
  run_inputs r;
  r.directory = s.directory;
  r.target_file = s.target.value_or(in_directory(s.directory, "target_spectrum.txt"));
  r.target = read_target_table(r.target_file);
  if (std::optional<std::string> w = target_unit_warning(r.target_file, r.target.sa)) r.warnings.push_back(*w);

  const std::string out_data = in_directory(s.directory, "out_data.txt");
  std::error_code ec;
  std::optional<run_parameters> run;
  if (std::filesystem::exists(out_data, ec)) {
    // The run's parameters only name what is checked: a report without them
    // is still a report.
    try {
      run = read_out_data(out_data);
    } catch (const fitwave::error& e) {
      r.warnings.push_back(std::string(e.what()) + "; the run's parameters are not shown");
    }
  }
  if (s.wave) {
    r.motion = {*s.wave, read_wave_file(*s.wave)};
    // The run's own result wave file is still the run's motion.
    if (run && same_file(*s.wave, in_directory(s.directory, run->result_wave))) r.run = run;
  } else {
    r.motion = {in_directory(s.directory, "out_wave.txt"), read_out_wave(in_directory(s.directory, "out_wave.txt"))};
    r.fitwave = read_out_spectrum(in_directory(s.directory, "out_spectrum.txt"));
    r.run = run;
  }
  if (s.start) r.start = named_motion{*s.start, read_wave_file(*s.start)};
  return r;
}

report_analysis analyse(const run_inputs& in, const report_settings& s) {
  report_analysis a;
  const target_table& target = in.target;
  const std::vector<double>& acc = in.motion.wave.acc;
  const double dt = in.motion.wave.dt;

  a.periods = log_periods(target.period.front(), target.period.back(), s.per_decade);
  for (double t : a.periods) a.target.push_back(target_at(target, t));
  for (double d : s.damping) {
    a.exact.push_back(exact_spectrum(acc, dt, a.periods, d / 100.0));
    a.exact_at_rows.push_back(exact_spectrum(acc, dt, target.period, d / 100.0));
  }
  for (double t : target.period)
    a.fitwave_at_rows.push_back(in.fitwave ? fitwave_sa_at(*in.fitwave, t) : NAN);

  // dt read back from a file carries a rounding error of its own: a target
  // period within a hair of 2 dt counts as represented.
  a.shortest_represented = 2.0 * dt;
  const bool cut = target.period.front() < a.shortest_represented * (1.0 - 1e-9);
  a.checked = {cut ? a.shortest_represented : target.period.front(), target.period.back()};

  std::vector<fitwave::spectrum_sample> samples;
  for (std::size_t i = 0; i < a.periods.size(); ++i) {
    const spectrum_point& p = a.exact[0][i];
    samples.push_back({a.periods[i], s.pseudo ? p.psa : p.sa, a.target[i]});
  }
  // Each check over the range asked for, or its own (with --t1), inside the checked periods.
  for (const fitwave::check_kind& k : fitwave::motion_checks()) {
    const auto asked = s.ranges.find(k.name);
    const fitwave::period_range own = fitwave::check_range(k, {a.checked.first, a.checked.second}, s.t1);
    const auto range = asked != s.ranges.end() ? clip(asked->second, a.checked) : std::pair{own.from, own.to};
    a.checks.push_back(k.evaluate(samples, {range.first, range.second}, s.limits));
  }

  a.motion = view_of(in.motion.wave);
  if (in.start) {
    a.start = view_of(in.start->wave);
    a.start_exact = exact_spectrum(in.start->wave.acc, in.start->wave.dt, a.periods, s.damping[0] / 100.0);
    a.start_exact_at_rows =
        exact_spectrum(in.start->wave.acc, in.start->wave.dt, target.period, s.damping[0] / 100.0);
  }

  // Fourier amplitude of the motion as written [cm/s].
  fitwave::fourier_spectrum f = fitwave::fourier_amplitude(acc, dt);
  a.freq = std::move(f.frequency);
  a.fourier = std::move(f.amplitude);
  return a;
}

}  // namespace fwt
