#include "report/report.hpp"

#include <algorithm>
#include <cmath>

#include "spectral/fft.hpp"

namespace fwt {

run_inputs read_run(const std::string& directory) {
  run_inputs r;
  r.directory = directory;
  const std::string prefix = directory.empty() || directory == "." ? "" : directory + "/";
  r.target = read_target_table(prefix + "target_spectrum.txt");
  r.wave = read_out_wave(prefix + "out_wave.txt");
  r.fitwave = read_out_spectrum(prefix + "out_spectrum.txt");
  return r;
}

namespace {

// A requested range, clipped to the periods where the target is defined.
std::pair<double, double> clip(std::pair<double, double> r, const target_table& t) {
  return {std::max(r.first, t.period.front()), std::min(r.second, t.period.back())};
}

}  // namespace

report_analysis analyse(const run_inputs& run, const report_settings& s) {
  report_analysis a;
  const target_table& target = run.target;
  const std::vector<double>& acc = run.wave.acc;
  const double dt = run.wave.dt;

  a.periods = log_periods(target.period.front(), target.period.back(), s.per_decade);
  for (double t : a.periods) a.target.push_back(target_at(target, t));
  for (double d : s.damping) {
    a.exact.push_back(exact_spectrum(acc, dt, a.periods, d / 100.0));
    a.exact_at_rows.push_back(exact_spectrum(acc, dt, target.period, d / 100.0));
  }
  for (double t : target.period) a.fitwave_at_rows.push_back(fitwave_sa_at(run.fitwave, t));

  std::vector<spectrum_pair> pairs;
  for (std::size_t i = 0; i < a.periods.size(); ++i) {
    const spectrum_point& p = a.exact[0][i];
    pairs.push_back({a.periods[i], s.pseudo ? p.psa : p.sa, a.target[i]});
  }
  const std::pair<double, double> whole{target.period.front(), target.period.back()};
  const auto band = clip(s.band_range.value_or(whole), target);
  auto floor = whole, mean = whole;
  if (s.t1) {
    floor = {0.2 * *s.t1, 2.0 * *s.t1};
    mean = {0.2 * *s.t1, 1.5 * *s.t1};
  }
  floor = clip(s.floor_range.value_or(floor), target);
  mean = clip(s.mean_range.value_or(mean), target);
  a.checks.push_back(band_check(pairs, band.first, band.second, s.band_low, s.band_high,
                                s.max_adjacent_below));
  a.checks.push_back(floor_check(pairs, floor.first, floor.second, s.floor));
  a.checks.push_back(mean_check(pairs, mean.first, mean.second, s.mean_min));

  a.measures = measure_motion(acc, dt, a.vel, a.disp);

  // Fourier amplitude of the motion as written, zero-padded to a power of
  // two: dt times the modulus of the transform sum, in cm/s.
  int n = 2;
  while (n < static_cast<int>(acc.size())) n *= 2;
  std::vector<fw::cfloat> x(static_cast<std::size_t>(n), fw::cfloat{0.0f, 0.0f});
  for (std::size_t k = 0; k < acc.size(); ++k) x[k].re = static_cast<float>(acc[k]);
  fw::fft_scaled(x.data(), n);
  const double df = 1.0 / (n * dt);
  for (int j = 1; j <= n / 2; ++j) {
    const double re = x[j].re, im = x[j].im;
    a.freq.push_back(j * df);
    a.fourier.push_back(n * dt * std::sqrt(re * re + im * im));
  }
  return a;
}

}  // namespace fwt
