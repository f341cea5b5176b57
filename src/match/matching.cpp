// The matching: the start prepared and scaled, then updates of wavelets until
// the checks pass with a margin, then the verdict. Each stage has its file.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "match/choose.hpp"
#include "match/corrections.hpp"
#include "match/matching.hpp"
#include "match/prepare.hpp"
#include "match/psa_rows.hpp"
#include "match/scale.hpp"
#include "match/step_control.hpp"
#include "match/stop_rule.hpp"
#include "match/verdict.hpp"
#include "match/zero_period.hpp"
#include "match/end_correction.hpp"
#include "core/text_format.hpp"

namespace fw {

namespace {

using fitwave::match_iteration;
using fitwave::match_options;
using fitwave::match_result;

std::string iterations(int n) { return std::to_string(n) + " iteration" + (n == 1 ? "" : "s"); }

constexpr double GROWTH = 2.0;  // PGV or PGD grown more than this: the record's character is lost

// Why PGV or PGD grew more than GROWTH times, if they did: scaled up as a
// whole (a weaker motion than the target's), or shaped far beyond the scale
// (a spectral shape far from the target's).
std::string growth_warning(const match_result& res) {
  const double v = res.before.pgv > 0.0 ? res.after.pgv / res.before.pgv : 1.0;
  const double d = res.before.pgd > 0.0 ? res.after.pgd / res.before.pgd : 1.0;
  if (!(v > GROWTH) && !(d > GROWTH)) return {};
  const double worst = std::max(v, d);
  std::string what = v > GROWTH && d > GROWTH ? format("PGV %.1f and PGD %.1f times", v, d)
                     : v > GROWTH             ? format("PGV %.1f times", v)
                                              : format("PGD %.1f times", d);
  if (worst / res.scale_factor > GROWTH)
    return "matching multiplied " + what +
           ": the start's spectral shape is far from the target's, and the motion no longer keeps the "
           "record's character; another seed or record may serve better";
  return "matching multiplied " + what + format(", mostly by scaling the start %.2f times", res.scale_factor) +
         ": a motion much weaker than the target's; a stronger record may serve better";
}

// The result's checks and end, and why it did not pass.
void conclude(match_result& res, const match_rows& rows, fitwave::period_range whole, const std::string& stalled,
              const match_options& o) {
  const verdict v = judge(rows.periods(), rows.targets(), res.psa, whole.from, whole.to, res.wave, o.limits, o.t1);
  res.checks = v.checks;
  res.after = fitwave::measure_motion(res.wave.acc, res.wave.dt);
  res.final_velocity = v.final_velocity;
  res.final_displacement = v.final_displacement;
  res.passed = v.passed;
  res.warning = growth_warning(res);
  if (!res.passed)
    res.message = !stalled.empty() ? stalled + ": " + v.failure
                                   : "not passed after " + iterations(res.iterations) + ", the limit: " + v.failure;
}

}  // namespace

match_result match_motion(const fitwave::motion& start, const fitwave::target_spectrum& target,
                          const match_options& o) {
  prepared_start p = prepare_start(start, target, o);  // prepare.cpp
  match_result res;
  res.period = p.period;
  res.target = p.target;
  res.upsampling = p.upsampling;
  res.padded_before = p.padded_before;
  res.padded_after = p.padded_after;
  res.before = p.before;
  std::vector<double> acc = std::move(p.acc);
  psa_rows rows(p.dt, acc.size(), std::move(p.period), std::move(p.target), o.damping);  // psa_rows.cpp
  const fitwave::period_range whole{target.period.front(), target.period.back()};
  const stop_rule stop(whole, o);  // stop_rule.cpp

  row_standing now = rows.evaluate(acc, o.threads);
  res.start_psa = now.value;
  const standing_verdict at_start = stop.stand(rows, now);
  res.start = at_start.iteration;
  // A start that passes with the margin already keeps its scale.
  if (!at_start.done) res.scale_factor = scale_to_target(rows, now, acc, o);  // scale.cpp

  corrections sizing(rows, acc.size(), p.dt, o);  // corrections.cpp
  standing_verdict state = stop.stand(rows, now);
  state.iteration.scale = res.scale_factor;
  res.history.push_back(state.iteration);
  if (o.on_iteration) o.on_iteration(state.iteration);
  std::string stalled;
  std::vector<char> was_above(rows.size(), 0);  // above the band before the last update
  const double zero_period = zero_period_level(rows);  // zero_period.cpp
  for (int it = 1; it <= o.max_iterations && !state.done; ++it) {
    if (peaks_govern(rows, now, acc, was_above, zero_period, o)) {
      res.peaks_lowered += lower_peak_cycles(acc, zero_period);
      remove_end_drift(acc, p.dt);  // end_correction.cpp
      now = rows.evaluate(acc, o.threads);
    }
    const chosen_points chosen =
        choose_rows(rows, now, acc, was_above, sizing.frequency(), aim_ratio(o), o);  // choose.cpp
    if (chosen.empty()) {
      stalled = "stopped after " + iterations(it - 1) +
                ": no period is left outside the free band, yet the checks do not pass with the margin";
      break;
    }
    // step_control.cpp, with the end brought back to rest (end_correction.cpp)
    stepped_motion next = apply_with_step_control(rows, acc, now, sizing.update(chosen, o.threads), p.dt, o);
    for (std::size_t i = 0; i < rows.size(); ++i) was_above[i] = now.value[i] > o.free_high * rows.target(i);
    acc = std::move(next.acc);
    now = std::move(next.standing);
    state = stop.stand(rows, now);
    state.iteration.iteration = it;
    state.iteration.scale = res.scale_factor;
    state.iteration.wavelets = static_cast<int>(chosen.row.size());
    state.iteration.step = next.step;
    res.history.push_back(state.iteration);
    res.iterations = it;
    if (o.on_iteration) o.on_iteration(state.iteration);
  }

  res.wave.dt = p.dt;
  res.wave.acc = std::move(acc);
  res.psa = now.value;
  conclude(res, rows, whole, stalled, o);  // verdict.cpp
  return res;
}

}  // namespace fw

namespace fitwave {

match_result match(const motion& start, const target_spectrum& target, const match_options& options) {
  return fw::match_motion(start, target, options);
}

}  // namespace fitwave
