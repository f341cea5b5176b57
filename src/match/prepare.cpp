/*
 * Checks the start, target and options, throwing bad_input with a readable reason at the first
 * failure. It then builds the start the matching works on: the periods from log_periods with the
 * target's Sa at each, and zero padding when the record is shorter than the longest period with Sa
 * above zero. The record is upsampled by an integer factor until dt is at most half the shortest
 * such period, and its end line is removed. Padding and upsampling are both refused when the
 * result would exceed MAX_SAMPLES.
 */
#include "match/prepare.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/text_format.hpp"
#include "match/end_correction.hpp"
#include "match/upsample.hpp"
#include "match/verdict.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

namespace {

using fitwave::match_options;
using fitwave::motion;
using fitwave::target_spectrum;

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
  if (const std::string why = damping_refusal(o.damping); !why.empty()) refuse(why);
  if (o.per_decade < 1) refuse("at least one period per decade is needed");
  if (o.max_iterations < 0) refuse("the iteration limit must not be negative");
  if (!(o.margin >= 0.0) || o.margin_below < 0) refuse("the margin must not be negative");
  const fitwave::check_limits stop = fitwave::tightened(o.limits, o.margin, o.margin_below);
  // The free band is checked against the stop band after tightening by the margin, so a larger
  // margin leaves less room for the free band.
  if (!(o.free_low < o.free_high) || !(stop.band_low <= o.free_low) || !(o.free_high <= stop.band_high))
    refuse(format("the free band %g .. %g must lie inside the stop band %g .. %g", o.free_low, o.free_high,
                  stop.band_low, stop.band_high));
}

}  // namespace

prepared_start prepare_start(const motion& start, const target_spectrum& target, const match_options& o) {
  check_inputs(start, target, o);
  prepared_start p;
  p.period = fitwave::log_periods(target.period.front(), target.period.back(), o.per_decade);
  for (double t : p.period) p.target.push_back(target_sa(target, t));
  const std::size_t np = p.period.size();

  // The periods that count: those where the target is above zero.
  double shortest = 0.0, longest = 0.0;
  // shortest is the first period in p.period with a positive target, and longest is the last.
  for (std::size_t i = 0; i < np; ++i)
    if (p.target[i] > 0.0) {
      if (shortest == 0.0) shortest = p.period[i];
      longest = p.period[i];
    }
  // A record shorter than the target's longest period gets zeros before and
  // after, half the shortfall each, so that oscillators of every target period
  // have a whole cycle of motion to be shaped by.
  std::vector<double> padded;
  std::span<const double> acc(start.acc);
  const double duration = static_cast<double>(start.acc.size() - 1) * start.dt;
  if (longest > duration) {
    // The shortfall is split in two and rounded up, so the padding covers it. For example, longest
    // 10 s, duration 7 s and dt 0.01 s give 3 / 0.02 = 150 zeros on each side. The 1e-9 keeps an
    // exact quotient from rounding up on noise.
    const auto half = static_cast<std::size_t>(std::ceil((longest - duration) / (2.0 * start.dt) - 1e-9));
    if (static_cast<double>(start.acc.size() + 2 * half) > static_cast<double>(MAX_SAMPLES))
      refuse("the target reaches " + seconds(longest) + " but the record lasts " + seconds(duration) +
             ": padding it with zeros would give more than 10000000 samples");
    padded.assign(half, 0.0);
    padded.insert(padded.end(), start.acc.begin(), start.acc.end());
    padded.insert(padded.end(), half, 0.0);
    acc = padded;
    p.padded_before = p.padded_after = static_cast<double>(half) * start.dt;
  }
  const std::size_t n0 = acc.size();
  int k = 1;
  // k is the smallest integer with dt / k at most shortest / 2. For example, dt 0.02 s and
  // shortest 0.02 s give need = ceil(0.02 / 0.01) = 2, so dt becomes 0.01 s. The 1e-12 keeps a dt
  // right at the limit from being upsampled.
  if (start.dt > shortest / 2.0 * (1.0 + 1e-12)) {
    const double need = std::ceil(start.dt / (shortest / 2.0) - 1e-9);
    // The check counts k (n0 - 1) + 1 samples for the resampled, padded record.
    if (need * static_cast<double>(n0 - 1) + 1.0 > static_cast<double>(MAX_SAMPLES))
      refuse("the target starts at " + seconds(shortest) + ", which a record sampled at " +
             format("%g s", start.dt) + " cannot represent (its shortest period is " +
             format("%g s", 2.0 * start.dt) + "); resampling it " + format("%.0f", need) +
             " times finer would give more than 10000000 samples");
    k = static_cast<int>(need);
  }
  p.upsampling = k;
  p.dt = start.dt / k;
  // Measured on the original record, not on the padded or resampled one.
  p.before = fitwave::measure_motion(start.acc, start.dt);
  // Resampled, and at rest at the end: the start as the wavelets take it up,
  // whose spectrum stands for the start's.
  p.acc = upsample(acc, k);
  // Done after upsampling, at the new dt, so the motion that is actually matched ends at rest.
  remove_end_drift(p.acc, p.dt);
  return p;
}

}  // namespace fw
