// The matching loop: scale, then wavelets until the checks pass with a margin.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/text_format.hpp"
#include "fitwave/fitwave.hpp"
#include "match/end_correction.hpp"
#include "match/excursions.hpp"
#include "match/gain.hpp"
#include "match/matching.hpp"
#include "match/upsample.hpp"
#include "match/verdict.hpp"
#include "match/wavelet.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

namespace {

using fitwave::match_iteration;
using fitwave::match_options;
using fitwave::match_result;
using fitwave::motion;
using fitwave::target_spectrum;

// The checks of fitwave-report and their default limits.
constexpr double BAND_LOW = 0.90, BAND_HIGH = 1.30, FLOOR = 0.90, MEAN_MIN = 1.0;
constexpr int MAX_BELOW = 9;

// The adjustment: the numbers of the numpy study that chose them, and two of
// fitwave's own (the scale's cap and the further excursions).
constexpr double AIM_AT = 0.4;        // periods outside the free band are driven to low + 0.4 (high - low): 1.08
constexpr double WAVELET_CAP = 0.40;  // highest wavelet frequency, times 1/dt: 0.25 makes the gains
                                      // nearly singular, 0.45 makes wavelets beat near Nyquist
constexpr double TIKHONOV = 0.01;     // on the column-scaled system
constexpr int MIN_SEPARATION = 2;     // chosen periods at least this many grid steps apart ...
constexpr double TIME_SEPARATION = 1.0;  // ... unless their peaks are further apart than this many gamma
constexpr double DUPLICATE_TIME = 0.25;  // same wavelet frequency (3 %) and peaks closer than this / f
constexpr int BACKTRACK = 3;         // halvings of an update that makes the worst violation grow
// Further excursions above the band worked on, besides the peak, for a
// period an update left above it: lowering the peak alone lets the next
// excursion take its place (records far from the target's shape stalled
// above 1.30 without; taking them from the first iteration on overshot).
constexpr int EXTRA_PEAKS = 6;
constexpr std::int64_t MAX_SAMPLES = 10'000'000;

[[noreturn]] void refuse(const std::string& why) { throw fitwave::error(fitwave::error_kind::bad_input, why); }

std::string seconds(double t) { return format("%.4g s", t); }

void check_inputs(const motion& start, const target_spectrum& target, const match_options& o) {
  if (start.acc.size() < 2)
    refuse("the start motion has " + std::to_string(start.acc.size()) +
           (start.acc.size() == 1 ? " sample" : " samples") + "; matching needs at least 2");
  if (!(start.dt > 0.0) || !std::isfinite(start.dt))
    refuse("the start motion's dt is " + format("%g", start.dt) + " s; it must be above 0 s");
  for (std::size_t k = 0; k < start.acc.size(); ++k)
    if (!std::isfinite(start.acc[k]))
      refuse("sample " + std::to_string(k + 1) + " of the start motion is not a finite number");
  if (target.period.size() < 2 || target.sa.size() != target.period.size())
    refuse("the target needs at least two (period, Sa) rows");
  for (std::size_t i = 0; i < target.period.size(); ++i) {
    if (!(target.period[i] > 0.0) || !std::isfinite(target.period[i]) ||
        (i > 0 && !(target.period[i] > target.period[i - 1])))
      refuse("the target's periods must be above 0 s and increase from row to row (row " +
             std::to_string(i + 1) + ")");
    if (!(target.sa[i] >= 0.0) || !std::isfinite(target.sa[i]))
      refuse("the target's Sa must be a number not below 0 gal (row " + std::to_string(i + 1) + ")");
  }
  if (!std::any_of(target.sa.begin(), target.sa.end(), [](double s) { return s > 0.0; }))
    refuse("the target has no Sa above 0 gal: there is nothing to match");
  if (!(o.damping >= 0.0 && o.damping < 1.0))
    refuse("the damping ratio " + format("%g", o.damping) + " is not from 0 to below 1");
  if (o.per_decade < 1) refuse("at least one period per decade is needed");
  if (o.max_iterations < 0) refuse("the iteration limit must not be negative");
  if (!(o.margin >= 0.0) || o.margin_below < 0) refuse("the margin must not be negative");
  if (!(o.free_low < o.free_high) || !(BAND_LOW + o.margin <= o.free_low) ||
      !(o.free_high <= BAND_HIGH - o.margin))
    refuse(format("the free band %g .. %g must lie inside the stop band %g .. %g", o.free_low, o.free_high,
                  BAND_LOW + o.margin, BAND_HIGH - o.margin));
}

// The exact pseudo-acceleration of a motion with the place and sign of each peak.
struct standing {
  std::vector<displacement_peak> peaks;
  std::vector<double> psa;  // [gal]
};

standing evaluate(const exact_oscillators& osc, std::span<const double> acc, int threads) {
  standing s;
  s.peaks.resize(osc.size());
  osc.displacement_peaks(acc, s.peaks, threads);
  s.psa.resize(osc.size());
  for (std::size_t i = 0; i < osc.size(); ++i) {
    const double w = 2.0 * std::numbers::pi / osc.period(i);
    s.psa[i] = w * w * s.peaks[i].sd;
  }
  return s;
}

match_iteration summarise(const std::vector<double>& period, const std::vector<double>& target,
                          const std::vector<double>& psa) {
  match_iteration m;
  bool first = true;
  int run = 0;
  double sum_psa = 0.0, sum_target = 0.0;
  for (std::size_t i = 0; i < period.size(); ++i) {
    if (!(target[i] > 0.0)) continue;
    const double r = psa[i] / target[i];
    if (first || r < m.min_ratio) m.min_ratio = r, m.min_period = period[i];
    if (first || r > m.max_ratio) m.max_ratio = r, m.max_period = period[i];
    first = false;
    run = psa[i] < target[i] ? run + 1 : 0;
    m.longest_below = std::max(m.longest_below, run);
    sum_psa += psa[i];
    sum_target += target[i];
  }
  m.mean_ratio = sum_target > 0.0 ? sum_psa / sum_target : 0.0;
  return m;
}

bool checks_pass(const match_iteration& m) {
  return m.min_ratio >= BAND_LOW && m.max_ratio <= BAND_HIGH && m.longest_below <= MAX_BELOW &&
         m.min_ratio >= FLOOR && m.mean_ratio >= MEAN_MIN;
}

bool done(const match_iteration& m, const match_options& o) {
  return checks_pass(m) && m.min_ratio >= BAND_LOW + o.margin && m.max_ratio <= BAND_HIGH - o.margin &&
         m.longest_below <= o.margin_below;
}

// How far the worst ratio lies outside the free band, in log terms.
double violation(const std::vector<double>& target, const std::vector<double>& psa, const match_options& o) {
  double worst = 0.0;
  for (std::size_t i = 0; i < psa.size(); ++i) {
    if (!(target[i] > 0.0)) continue;
    const double r = psa[i] / target[i];
    worst = std::max({worst, std::log(o.free_low / r), std::log(r / o.free_high)});
  }
  return worst;
}

// Whether a wavelet for period i at time t [s] is no near-duplicate of those
// placed so far: not a grid neighbour peaking at nearly the same time, nor a
// wavelet of the same frequency at nearly the same place.
bool apart(std::size_t i, double t, const std::vector<std::size_t>& rows,
           const std::vector<displacement_peak>& points, const std::vector<double>& frequency) {
  const double gamma = wavelet_width(frequency[i]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t j = rows[r];
    const double gap = std::fabs(t - points[r].time);
    const std::size_t grid = i > j ? i - j : j - i;
    if ((grid < static_cast<std::size_t>(MIN_SEPARATION) && gap < TIME_SEPARATION * gamma) ||
        (std::fabs(std::log(frequency[i] / frequency[j])) < 0.03 && gap < DUPLICATE_TIME / frequency[i]))
      return false;
  }
  return true;
}

// The periods outside the free band, worst first, thinned so that no two are
// near-duplicates.
std::vector<std::size_t> select_periods(const std::vector<double>& target, const standing& s,
                                        const std::vector<double>& frequency, double aim,
                                        const match_options& o) {
  std::vector<std::pair<double, std::size_t>> order;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (!(target[i] > 0.0)) continue;
    const double r = s.psa[i] / target[i];
    if (r < o.free_low || r > o.free_high) order.push_back({-std::fabs(std::log(r / aim)), i});
  }
  std::stable_sort(order.begin(), order.end());
  std::vector<std::size_t> out;
  std::vector<displacement_peak> at;
  for (const auto& [key, i] : order)
    if (apart(i, s.peaks[i].time, out, at, frequency)) out.push_back(i), at.push_back(s.peaks[i]);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

match_result match_motion(const motion& start, const target_spectrum& target, const match_options& o) {
  check_inputs(start, target, o);
  match_result res;
  const double h = o.damping;
  const int threads = o.threads;
  res.period = fitwave::log_periods(target.period.front(), target.period.back(), o.per_decade);
  for (double t : res.period) res.target.push_back(target_sa(target, t));
  const std::size_t np = res.period.size();

  // The periods that count: those where the target is above zero.
  double shortest = 0.0, longest = 0.0;
  for (std::size_t i = 0; i < np; ++i)
    if (res.target[i] > 0.0) {
      if (shortest == 0.0) shortest = res.period[i];
      longest = res.period[i];
    }
  const std::size_t n0 = start.acc.size();
  const double duration = static_cast<double>(n0 - 1) * start.dt;
  if (longest > duration)
    refuse("the target reaches " + seconds(longest) + " but the record lasts " + seconds(duration) +
           ": an oscillator of a longer period than the record cannot be shaped by wavelets inside it "
           "(shorten the target or use a longer record)");
  int k = 1;
  if (start.dt > shortest / 2.0 * (1.0 + 1e-12)) {
    const double need = std::ceil(start.dt / (shortest / 2.0) - 1e-9);
    if (need * static_cast<double>(n0 - 1) + 1.0 > static_cast<double>(MAX_SAMPLES))
      refuse("the target starts at " + seconds(shortest) + ", which a record sampled at " +
             format("%g s", start.dt) + " cannot represent (its shortest period is " +
             format("%g s", 2.0 * start.dt) + "); resampling it " + format("%.0f", need) +
             " times finer would give more than 10000000 samples");
    k = static_cast<int>(need);
  }
  res.upsampling = k;
  const double dt = start.dt / k;

  res.before = fitwave::measure_motion(start.acc, start.dt);

  // 0. Resampled, 2. at rest at the end: the start as the wavelets take it
  // up, whose spectrum stands for the start's. 1. Scaled to the target as a
  // whole.
  std::vector<double> acc = upsample(start.acc, k);
  remove_end_drift(acc, dt);
  const std::size_t n = acc.size();
  const exact_oscillators osc(dt, res.period, h);
  standing now = evaluate(osc, acc, threads);
  res.start_psa = now.psa;
  res.start = summarise(res.period, res.target, res.start_psa);
  const double aim = o.free_low + AIM_AT * (o.free_high - o.free_low);
  // A start that passes with the margin already keeps its scale.
  if (!done(res.start, o)) {
    // The least-squares scale of the log ratios (their mean), taken only as
    // far as it brings their geometric mean into the free band, and upwards
    // only as far as no ratio passes the band's upper limit: wavelets raise a
    // low ordinate more easily than they lower a high one (on records whose
    // shape is far from the target's, scaling the geometric mean up to the
    // band left ratios of 4 to 7 to be worked down, and took twice as many
    // iterations).
    double sum = 0.0, highest = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < np; ++i)
      if (res.target[i] > 0.0 && now.psa[i] > 0.0) {
        sum += std::log(now.psa[i] / res.target[i]), ++count;
        highest = std::max(highest, now.psa[i] / res.target[i]);
      }
    if (count == 0) refuse("the start motion is at rest throughout: there is nothing to shape");
    const double mean_ratio = std::exp(sum / count);
    res.scale_factor = mean_ratio < o.free_low ? o.free_low / mean_ratio
                       : mean_ratio > o.free_high ? o.free_high / mean_ratio
                                                  : 1.0;
    if (res.scale_factor > 1.0) res.scale_factor = std::min(res.scale_factor, std::max(1.0, BAND_HIGH / highest));
    // The response scales with the motion: the peaks stay where they are.
    for (double& a : acc) a *= res.scale_factor;
    for (std::size_t i = 0; i < np; ++i) {
      now.psa[i] *= res.scale_factor;
      now.peaks[i].sd *= res.scale_factor;
      now.peaks[i].x *= res.scale_factor;
    }
  }

  // Wavelet frequencies: the oscillator's, below 0.4 / dt.
  std::vector<double> frequency(np);
  for (std::size_t i = 0; i < np; ++i) frequency[i] = std::min(1.0 / res.period[i], WAVELET_CAP / dt);
  impulse_responses impulses(osc, n);

  match_iteration state = summarise(res.period, res.target, now.psa);
  state.scale = res.scale_factor;
  res.history.push_back(state);
  if (o.on_iteration) o.on_iteration(state);
  std::string stalled;
  std::vector<char> was_above(np, 0);  // above the band before the last update
  for (int it = 1; it <= o.max_iterations && !done(state, o); ++it) {
    const std::vector<std::size_t> chosen = select_periods(res.target, now, frequency, aim, o);
    if (chosen.empty()) {
      stalled = "stopped after " + std::to_string(it - 1) + " iteration" + (it == 2 ? "" : "s") +
                ": no period is left outside the free band, yet the checks do not pass with the margin";
      break;
    }
    // One row and one wavelet per chosen period at its peak; for a period
    // that the last update left above the band, also at its next largest
    // excursions above the band.
    std::vector<std::size_t> rows;
    std::vector<displacement_peak> points;
    for (std::size_t i : chosen) rows.push_back(i), points.push_back(now.peaks[i]);
    for (std::size_t i : chosen) {
      const double w = 2.0 * std::numbers::pi / res.period[i];
      if (!(now.psa[i] > o.free_high * res.target[i]) || !was_above[i]) continue;
      const std::vector<displacement_peak> more =
          excursions_above(osc, i, acc, o.free_high * res.target[i] / (w * w));
      int added = 0;
      for (const displacement_peak& e : more) {
        if (added == EXTRA_PEAKS) break;
        if (std::fabs(e.time - now.peaks[i].time) < DUPLICATE_TIME / frequency[i]) continue;  // the peak itself
        if (!apart(i, e.time, rows, points, frequency)) continue;
        rows.push_back(i);
        points.push_back(e);
        ++added;
      }
    }
    std::vector<placed_wavelet> waves;
    for (std::size_t r = 0; r < rows.size(); ++r)
      waves.push_back(place_wavelet({frequency[rows[r]], points[r].time, h}, dt, n));
    std::vector<std::size_t> lags;
    for (const displacement_peak& p : points) lags.push_back(p.step);
    impulses.prepare(rows, lags, threads);
    const std::vector<double> gain = gain_matrix(osc, impulses, rows, points, waves, n, threads);
    std::vector<double> misfit;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double w = 2.0 * std::numbers::pi / res.period[rows[r]];
      misfit.push_back((aim * res.target[rows[r]] - w * w * points[r].sd) * (points[r].x < 0.0 ? -1.0 : 1.0));
    }
    const std::vector<double> b = regularised_solve(gain, misfit, rows.size(), TIKHONOV);
    // The update with its end line taken off.
    std::vector<double> update(n, 0.0);
    double c0 = 0.0, c1 = 0.0;
    for (std::size_t j = 0; j < waves.size(); ++j) {
      const sampled_wavelet& f = waves[j].shape;
      for (std::size_t q = 0; q < f.values.size(); ++q) update[f.first + q] += b[j] * f.values[q];
      c0 += b[j] * waves[j].c0;
      c1 += b[j] * waves[j].c1;
    }
    for (std::size_t q = 0; q < n; ++q) update[q] -= c0 + c1 * (static_cast<double>(q) * dt);

    // 7. Backtracking: halve the step while the worst violation grows.
    const double before = violation(res.target, now.psa, o);
    double step = 1.0, best_j = 0.0, best_step = 0.0;
    std::vector<double> best_acc;
    standing best;
    for (int tries = 0; tries <= BACKTRACK; ++tries, step *= 0.5) {
      std::vector<double> trial(n);
      for (std::size_t q = 0; q < n; ++q) trial[q] = acc[q] + step * update[q];
      remove_end_drift(trial, dt);  // what rounding left of the end
      standing s = evaluate(osc, trial, threads);
      const double j = violation(res.target, s.psa, o);
      if (best_acc.empty() || j < best_j) {
        best_j = j;
        best_step = step;
        best_acc = std::move(trial);
        best = std::move(s);
      }
      if (j <= before) break;
    }
    for (std::size_t i = 0; i < np; ++i) was_above[i] = now.psa[i] > o.free_high * res.target[i];
    acc = std::move(best_acc);
    now = std::move(best);
    state = summarise(res.period, res.target, now.psa);
    state.iteration = it;
    state.scale = res.scale_factor;
    state.wavelets = static_cast<int>(rows.size());
    state.step = best_step;
    res.history.push_back(state);
    res.iterations = it;
    if (o.on_iteration) o.on_iteration(state);
  }

  // The result and its checks.
  res.wave.dt = dt;
  res.wave.acc = std::move(acc);
  res.psa = now.psa;
  const verdict v = judge(res.period, res.target, res.psa, target.period.front(), target.period.back(), res.wave);
  res.checks = v.checks;
  res.after = fitwave::measure_motion(res.wave.acc, dt);
  res.final_velocity = v.final_velocity;
  res.final_displacement = v.final_displacement;
  res.passed = v.passed;
  if (!res.passed)
    res.message = !stalled.empty() ? stalled + ": " + v.failure
                                   : "not passed after " + std::to_string(res.iterations) + " iteration" +
                                         (res.iterations == 1 ? "" : "s") + ", the limit: " + v.failure;
  return res;
}

}  // namespace fw

namespace fitwave {

match_result match(const motion& start, const target_spectrum& target, const match_options& options) {
  return fw::match_motion(start, target, options);
}

}  // namespace fitwave
