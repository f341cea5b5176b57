#include "match/step_control.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/end_correction.hpp"

namespace fw {

namespace {

constexpr int BACKTRACK = 3;  // halvings of an update that makes the worst violation grow

// How far the worst ratio lies outside the free band, in log terms.
double violation(const match_rows& rows, const std::vector<double>& value, const fitwave::match_options& o) {
  double worst = 0.0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!(rows.target(i) > 0.0)) continue;
    const double r = value[i] / rows.target(i);
    worst = std::max({worst, std::log(o.free_low / r), std::log(r / o.free_high)});
  }
  return worst;
}

}  // namespace

stepped_motion apply_with_step_control(const match_rows& rows, const std::vector<double>& acc,
                                       const row_standing& now, const std::vector<double>& update, double dt,
                                       const fitwave::match_options& o) {
  const std::size_t n = acc.size();
  const double before = violation(rows, now.value, o);
  double step = 1.0, best_j = 0.0;
  stepped_motion best;
  for (int tries = 0; tries <= BACKTRACK; ++tries, step *= 0.5) {
    std::vector<double> trial(n);
    for (std::size_t q = 0; q < n; ++q) trial[q] = acc[q] + step * update[q];
    remove_end_drift(trial, dt);  // what rounding left of the end
    row_standing s = rows.evaluate(trial, o.threads);
    const double j = violation(rows, s.value, o);
    if (best.acc.empty() || j < best_j) {
      best_j = j;
      best.step = step;
      best.acc = std::move(trial);
      best.standing = std::move(s);
    }
    if (j <= before) break;
  }
  return best;
}

}  // namespace fw
