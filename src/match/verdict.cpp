/*
 * Decides whether a matched motion passes. judge runs the spectrum checks and an end-at-rest test
 * and joins every failure into one message. judge_written accepts a rounded copy by moving the
 * exact ordinates by a bound on the rounding, and recomputes the copy's spectrum only when that
 * cannot decide. check_written applies it to a match result.
 */
#include "match/verdict.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text_format.hpp"
#include "match/end_correction.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

double target_sa(const fitwave::target_spectrum& tg, double t) {
  const std::vector<double>& p = tg.period;
  // The 1e-12 slack lets a period rounded just outside the table take the end value instead of
  // zero.
  if (p.empty() || t < p.front() * (1.0 - 1e-12) || t > p.back() * (1.0 + 1e-12)) return 0.0;
  if (t <= p.front()) return tg.sa.front();
  if (t >= p.back()) return tg.sa.back();
  // With ascending periods, upper_bound finds the first period above t, so p[j-1] <= t < p[j], and
  // j lies between 1 and size - 1.
  const std::size_t j = static_cast<std::size_t>(std::upper_bound(p.begin(), p.end(), t) - p.begin());
  const double f = 1.0 / t, f0 = 1.0 / p[j - 1], f1 = 1.0 / p[j];
  // Between 0.5 s (2 Hz) and 1 s (1 Hz), t = 0.8 s is 1.25 Hz, which lies three quarters of the
  // way toward the 1 s value.
  return tg.sa[j - 1] + (tg.sa[j] - tg.sa[j - 1]) * (f - f0) / (f1 - f0);
}

std::vector<double> pseudo_acceleration(const fitwave::motion& m, std::span<const double> period,
                                        double damping, int threads) {
  const exact_oscillators osc(m.dt, period, damping);
  std::vector<displacement_peak> peaks(period.size());
  osc.displacement_peaks(m.acc, peaks, threads);
  std::vector<double> psa(period.size());
  for (std::size_t i = 0; i < period.size(); ++i) {
    const double w = 2.0 * std::numbers::pi / period[i];
    psa[i] = w * w * peaks[i].sd;
  }
  return psa;
}

std::vector<fitwave::spectrum_sample> spectrum_samples(std::span<const double> period,
                                                       std::span<const double> psa,
                                                       std::span<const double> target) {
  std::vector<fitwave::spectrum_sample> s;
  for (std::size_t i = 0; i < period.size(); ++i) s.push_back({period[i], psa[i], target[i]});
  return s;
}

verdict judge(std::span<const double> period, std::span<const double> target, std::span<const double> psa,
              double from, double to, const fitwave::motion& m, const fitwave::check_limits& limits,
              std::optional<double> t1) {
  verdict v;
  v.checks = fitwave::check_motion(spectrum_samples(period, psa, target), {from, to}, t1, limits);
  const end_state end = motion_end(m.acc, m.dt);
  v.final_velocity = end.velocity;
  v.final_displacement = end.displacement;
  std::vector<std::string> why;
  for (const fitwave::spectrum_check& c : v.checks)
    if (!c.pass) why.push_back(c.name + ": " + c.failure);
  // Both limits are inclusive and are compared with absolute values.
  const bool at_rest = std::fabs(end.velocity) <= fitwave::match_end_velocity &&
                       std::fabs(end.displacement) <= fitwave::match_end_displacement;
  if (!at_rest)
    why.push_back(format("the end is not at rest: velocity %.3g cm/s (at most %g), displacement %.3g cm (at most %g)",
                         end.velocity, fitwave::match_end_velocity, end.displacement,
                         fitwave::match_end_displacement));
  for (std::size_t i = 0; i < why.size(); ++i) v.failure += (i ? "; " : "") + why[i];
  v.passed = why.empty();
  return v;
}

verdict judge_written(std::span<const double> period, std::span<const double> target,
                      std::span<const double> psa, double from, double to, double damping,
                      const fitwave::motion& m, const fitwave::motion& written, int threads,
                      const fitwave::check_limits& limits, std::optional<double> t1) {
  // e is the largest sample-by-sample change; the bound applies only with damping, the same dt and
  // the same length.
  bool bounded = damping > 0.0 && written.dt == m.dt && written.acc.size() == m.acc.size();
  double e = 0.0;
  for (std::size_t k = 0; bounded && k < m.acc.size(); ++k) e = std::max(e, std::fabs(written.acc[k] - m.acc[k]));
  if (bounded) {
    // The w^2 cancels, so one shift serves every period. For h = 0.05, q is about 0.854 and
    // (1+q)/(1-q) about 12.7, so the shift is about 25.5 e.
    const double q = std::exp(-std::numbers::pi * damping / std::sqrt(1.0 - damping * damping));
    // The ordinates moved against each check: down for the band's lower
    // limit, its run below the target, the floor and the mean; up for the
    // band's upper limit. By twice the bound, for good measure.
    const double shift = 2.0 * (1.0 + q) / (1.0 - q) * e * (1.0 + 1e-9) + 1e-12;
    std::vector<double> low(psa.begin(), psa.end()), high(psa.begin(), psa.end());
    for (std::size_t i = 0; i < psa.size(); ++i) low[i] -= shift, high[i] += shift;
    const verdict down = judge(period, target, low, from, to, written, limits, t1);
    const verdict up = judge(period, target, high, from, to, written, limits, t1);
    // Only when both the lowered and the raised ordinates pass is written accepted; the checks
    // returned are those of the lowered ones.
    if (down.passed && up.passed) return down;
  }
  return judge(period, target, pseudo_acceleration(written, period, damping, threads), from, to, written, limits,
               t1);
}

}  // namespace fw

namespace fitwave {

written_verdict check_written(const match_result& r, const motion& written, const match_options& o) {
  // An empty result is refused before front() and back() are read.
  if (r.period.empty()) return {false, "the result holds no spectrum to check"};
  const fw::verdict v = fw::judge_written(r.period, r.target, r.psa, r.period.front(), r.period.back(), o.damping,
                                          r.wave, written, o.threads, o.limits, o.t1);
  return {v.passed, v.failure};
}

}  // namespace fitwave
