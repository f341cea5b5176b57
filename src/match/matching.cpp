// The matching: the start prepared and scaled, then updates of wavelets until
// the checks pass with a margin, then the verdict. Each stage has its file.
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

namespace fw {

namespace {

using fitwave::match_iteration;
using fitwave::match_options;
using fitwave::match_result;

std::string iterations(int n) { return std::to_string(n) + " iteration" + (n == 1 ? "" : "s"); }

// The result's checks and end, and why it did not pass.
void conclude(match_result& res, const match_rows& rows, fitwave::period_range whole, const std::string& stalled,
              const match_options& o) {
  const verdict v = judge(rows.periods(), rows.targets(), res.psa, whole.from, whole.to, res.wave, o.limits, o.t1);
  res.checks = v.checks;
  res.after = fitwave::measure_motion(res.wave.acc, res.wave.dt);
  res.final_velocity = v.final_velocity;
  res.final_displacement = v.final_displacement;
  res.passed = v.passed;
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
  for (int it = 1; it <= o.max_iterations && !state.done; ++it) {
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
