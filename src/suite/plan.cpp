/*
 * Validates a suite plan before any motion is made and gives the period range and limits the
 * checks use. check_plan works through the target table, the random-phase settings, the duration
 * request, every record, t1 and the matching settings. It throws a bad_input error at the first
 * problem it finds. Errors about a record also carry that record's index as their place.
 */
#include "suite/plan.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "core/text_format.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw fitwave::error(fitwave::error_kind::bad_input, why); }

// A record refused: the message names it ("record 2 lasts ..."), the detail
// and the place's record let a caller name it its own way.
[[noreturn]] void refuse_record(std::size_t r, const std::string& joint, const std::string& why) {
  // The message numbers records from 1 and the place from 0. joint goes between the name and the
  // reason, so messages read like "record 2: …" or "record 2 lasts …".
  throw fitwave::error(fitwave::error_kind::bad_input, "record " + std::to_string(r + 1) + joint + why,
                       fitwave::error_place::of_record(static_cast<int>(r)), why);
}

}  // namespace

void check_plan(const fitwave::suite_plan& plan) {
  const fitwave::target_spectrum& t = plan.target;
  // Both columns must have the same length and at least two rows, so front and back exist for the
  // later checks.
  if (t.period.size() < 2 || t.period.size() != t.sa.size())
    refuse("the target has " + std::to_string(t.period.size()) +
           " rows; a target needs at least 2 (period, Sa) rows");
  for (std::size_t i = 0; i < t.period.size(); ++i) {
    // The negated comparison also refuses a NaN period.
    if (!(t.period[i] > 0.0) || !std::isfinite(t.period[i]) || !std::isfinite(t.sa[i]) || t.sa[i] < 0.0)
      refuse(format("target row %zu (%g s, %g gal) is not a positive period with Sa of 0 or more", i + 1,
                    t.period[i], t.sa[i]));
    // Periods must strictly increase, so a repeated period is refused as well.
    if (i > 0 && !(t.period[i] > t.period[i - 1]))
      refuse(format("target row %zu (%g s) does not follow row %zu (%g s) in increasing period", i + 1,
                    t.period[i], i, t.period[i - 1]));
  }
  // Count and mode are checked only for random phases; with records, the suite size comes from the
  // records.
  if (plan.records.empty()) {
    if (plan.count < 1) refuse("a suite needs at least 1 motion, not " + std::to_string(plan.count));
    if (plan.mode != 0 && plan.mode != 1)
      refuse("random phases come in mode 0 (60 s) or 1 (120 s), not " + std::to_string(plan.mode) +
             "; recorded phases need records");
  }
  // A duration request is refused alongside records, and otherwise checked against the mode.
  if (!plan.duration.empty()) {
    if (!plan.records.empty())
      refuse("a length and a strong-motion duration shape motions from random phases; a record keeps its own");
    fitwave::check_duration(plan.duration, plan.mode);
  }
  for (std::size_t r = 0; r < plan.records.size(); ++r) {
    const fitwave::motion& m = plan.records[r];
    if (!(m.dt > 0.0) || !std::isfinite(m.dt)) refuse_record(r, ": ", format("dt %g s is not above 0 s", m.dt));
    if (m.acc.size() < 2) refuse_record(r, ": ", "a record needs at least 2 samples");
    for (std::size_t k = 0; k < m.acc.size(); ++k)
      if (!std::isfinite(m.acc[k])) refuse_record(r, ": ", format("sample %zu is not a finite number", k + 1));
    // A motion from a record's phases keeps its first 8192 samples at most,
    // and wavelets inside a motion cannot shape an oscillator of a longer period.
    const std::size_t kept =
        plan.record_phases ? std::min<std::size_t>(m.acc.size(), RECORDED_TRANSFORM_LENGTH) : m.acc.size();
    // A record lasts from its first to its last sample, (kept - 1)·dt. Example: 10000 samples at
    // 0.01 s keep 8192 with record phases and last 81.91 s; without record phases they last 99.99
    // s.
    const double lasts = static_cast<double>(kept - 1) * m.dt;
    double longest = 0.0;
    // The longest period is the last row with a positive Sa. Trailing rows of zero Sa do not need
    // to fit in the record.
    for (std::size_t i = 0; i < t.period.size(); ++i)
      if (t.sa[i] > 0.0) longest = t.period[i];
    if (longest > lasts)
      refuse_record(r, " ", format("lasts %g s%s, but the target reaches %g s: a motion shorter than a period "
                                   "cannot be matched at it (use a longer record or shorten the target)",
                                   lasts, kept < m.acc.size() ? " in the 8192 samples fitwave keeps" : "", longest));
  }
  // t1 is optional, but when it is given it must be positive; the negated test also refuses NaN.
  if (plan.t1 && !(*plan.t1 > 0.0)) refuse(format("t1 %g s is not above 0 s", *plan.t1));
  const fitwave::check_kind& widest = fitwave::suite_mean_check();  // the longest range t1 gives
  // Refused when the widest range t1 gives, t1_from·t1 to t1_to·t1, lies wholly outside the
  // target's periods. Only touching an end also counts as outside.
  if (plan.t1 && (widest.t1_from * *plan.t1 >= t.period.back() || widest.t1_to * *plan.t1 <= t.period.front()))
    refuse(format("t1 %g s puts 0.2 t1 to 2 t1 outside the target's periods, %g to %g s", *plan.t1,
                  t.period.front(), t.period.back()));
  if (!(plan.mean_factor > 0.0) || !std::isfinite(plan.mean_factor))
    refuse(format("the suite mean factor %g is not above 0", plan.mean_factor));
  // damping_refusal returns the reason as text, and an empty string means the damping is accepted.
  if (const std::string why = fw::damping_refusal(plan.matching.damping); !why.empty()) refuse(why);
  if (plan.matching.max_iterations < 0)
    refuse("the matching's iteration limit must not be negative");
  // Periods per decade must lie from 1 to 10000 inclusive.
  if (plan.per_decade < 1 || plan.per_decade > 10000)
    refuse("periods per decade must be from 1 to 10000, not " + std::to_string(plan.per_decade));
}

// Reads front and back, so it relies on check_plan having accepted at least two rows.
fitwave::period_range whole_range(const fitwave::suite_plan& plan) {
  return {plan.target.period.front(), plan.target.period.back()};
}

}  // namespace fw

namespace fitwave {

// Only the suite-mean limit comes from the plan. Every other limit keeps the value check_limits is
// constructed with.
check_limits suite_limits(const suite_plan& plan) {
  check_limits l;
  l.suite_mean = plan.mean_factor;
  return l;
}

}  // namespace fitwave
