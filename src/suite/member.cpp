// One motion of a suite, made alone from the plan and its index.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "core/text_format.hpp"
#include "driver/fpmode.hpp"
#include "match/verdict.hpp"
#include "suite/plan.hpp"

namespace fitwave {

int suite_size(const suite_plan& plan) {
  return plan.records.empty() ? plan.count : static_cast<int>(plan.records.size());
}

std::vector<double> suite_periods(const suite_plan& plan) {
  fw::check_plan(plan);
  return log_periods(plan.target.period.front(), plan.target.period.back(), plan.per_decade);
}

namespace {

// The start fitwave generates: random phases (seed first_seed + index), or
// the phases of a record, whose first 8192 samples alone are fitted.
motion generated_start(const suite_plan& plan, int index, int threads, suite_member& m) {
  generate_options g;
  g.itmax = plan.itmax;
  g.threads = threads;
  if (plan.records.empty()) {
    g.mode = plan.mode;
    g.seed = plan.first_seed + static_cast<std::uint64_t>(index);
    g.duration = plan.duration;
    m.seed = g.seed;
  } else {
    g.mode = 2;
    g.record = plan.records[static_cast<std::size_t>(index)];
    const std::size_t kept = std::min<std::size_t>(g.record->acc.size(), fw::RECORDED_TRANSFORM_LENGTH);
    if (kept < g.record->acc.size())
      m.warnings.push_back(fw::format("its phases are those of the record's first %zu of %zu samples: the motion "
                                      "lasts %g s of the record's %g s",
                                      kept, g.record->acc.size(), static_cast<double>(kept) * g.record->dt,
                                      static_cast<double>(g.record->acc.size()) * g.record->dt));
  }
  generated_motion made = generate(plan.target, g);
  m.generation_passes = made.iterations;
  return std::move(made.wave);
}

}  // namespace

suite_member make_suite_member(const suite_plan& plan, int index, int threads) {
  fw::check_plan(plan);
  if (index < 0 || index >= suite_size(plan))
    throw error(error_kind::bad_input, "motion " + std::to_string(index) + " is outside the suite of " +
                       std::to_string(suite_size(plan)));
  // The same mode on every thread, whatever the caller's, so that a motion
  // has the same bits wherever it is made.
  fw::flush_to_zero_scope ftz;
  suite_member m;
  m.index = index;
  bool matched_ok = false;
  motion start;
  try {
    if (!plan.records.empty() && !plan.record_phases) {
      start = plan.records[static_cast<std::size_t>(index)];  // whole, at its own dt
    } else {
      start = generated_start(plan, index, threads, m);
    }
    match_options o = plan.matching;
    o.threads = threads;
    o.on_iteration = nullptr;
    o.per_decade = plan.per_decade;  // the matching tunes the periods the suite checks
    o.limits = fitwave::suite_limits(plan);  // and stops over the ranges they are checked on
    o.t1 = plan.t1;
    match_result matched = match(start, plan.target, o);
    m.wave = std::move(matched.wave);
    m.iterations = matched.iterations;
    m.scale_factor = matched.scale_factor;
    m.failure = matched.message;
    matched_ok = matched.passed;
  } catch (const error& e) {
    m.failure = e.what();
    return m;
  }
  m.made = true;
  const std::vector<double> period = suite_periods(plan);
  for (const spectrum_point& p : exact_spectrum(m.wave.acc, m.wave.dt, period, plan.matching.damping)) m.psa.push_back(p.psa);
  std::vector<double> target;
  for (double t : period) target.push_back(fw::target_sa(plan.target, t));
  m.checks = check_motion(fw::spectrum_samples(period, m.psa, target), fw::whole_range(plan), plan.t1,
                          fitwave::suite_limits(plan));
  m.measures = measure_motion(m.wave.acc, m.wave.dt);
  // A matched motion ends at rest: its PGV and PGD are those its files hold,
  // as fitwave-report shows them, without a further correction.
  if (std::fabs(m.measures.raw_final_velocity) <= match_end_velocity &&
      std::fabs(m.measures.raw_final_displacement) <= match_end_displacement)
    m.measures = measure_motion_as_written(m.wave.acc, m.wave.dt);
  // The matching's own verdict holds the end at rest besides the checks.
  m.passed = matched_ok &&
             std::all_of(m.checks.begin(), m.checks.end(), [](const spectrum_check& c) { return c.pass; });
  if (m.passed) {
    m.failure.clear();
  } else if (m.failure.empty()) {
    for (const spectrum_check& c : m.checks)
      if (!c.pass) {
        m.failure = c.name + ": " + c.failure;
        break;
      }
  }
  return m;
}

}  // namespace fitwave
