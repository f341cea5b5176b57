#include "match/zero_period.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

constexpr double ZPA_FACTOR = 1.15;  // peaks held to this times the target's zero-period acceleration:
                                     // the shortest periods then stand near 1.15 - 1.2, inside the band
constexpr double RIGID = 1.25;       // a row whose psa is within this of the PGA moves with the ground
constexpr int PASSES = 20;           // a lowered cycle's shoulders can stand above the level; lowered again

// The trough of |a| reached walking from peak k by `step` (-1 or +1) while
// |a| does not grow and the sign holds: the end of the peak's own cycle.
std::size_t trough(std::span<const double> acc, std::size_t k, int step) {
  const double sign = acc[k] < 0.0 ? -1.0 : 1.0;
  std::size_t q = k;
  while (true) {
    if (step < 0 ? q == 0 : q + 1 == acc.size()) return q;
    const std::size_t next = step < 0 ? q - 1 : q + 1;
    if (sign * acc[next] <= 0.0 || std::fabs(acc[next]) > std::fabs(acc[q])) return next;
    q = next;
  }
}

}  // namespace

double zero_period_level(const match_rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows.target(i) > 0.0) return ZPA_FACTOR * rows.target(i);
  return 0.0;
}

bool peaks_govern(const match_rows& rows, const row_standing& now, std::span<const double> acc,
                  std::span<const char> was_above, double level, const fitwave::match_options& o) {
  double pga = 0.0;
  for (double a : acc) pga = std::max(pga, std::fabs(a));
  if (!(level > 0.0) || !(pga > level)) return false;
  // The rigid end: the shortest periods, up to where the spectrum first
  // rises above the PGA by more than RIGID.
  for (std::size_t i = 0; i < rows.size() && now.value[i] <= RIGID * pga; ++i)
    if (rows.target(i) > 0.0 && now.value[i] > (o.limits.band_high - o.margin) * rows.target(i) && was_above[i]) return true;
  return false;
}

int lower_peak_cycles(std::span<double> acc, double level) {
  int lowered = 0;
  for (int pass = 0; pass < PASSES; ++pass) {
    bool any = false;
    std::size_t k = 0;
    while (k < acc.size()) {
      if (!(std::fabs(acc[k]) > level)) {
        ++k;
        continue;
      }
      // The highest sample of this stretch above the level.
      std::size_t top = k, end = k;
      while (end < acc.size() && std::fabs(acc[end]) > level && (acc[end] < 0.0) == (acc[k] < 0.0)) {
        if (std::fabs(acc[end]) > std::fabs(acc[top])) top = end;
        ++end;
      }
      const std::size_t lo = trough(acc, top, -1), hi = trough(acc, top, +1);
      const double cut = 1.0 - level / std::fabs(acc[top]);
      for (std::size_t q = lo; q <= hi; ++q) {
        const double x = q <= top ? (top == lo ? 1.0 : static_cast<double>(q - lo) / static_cast<double>(top - lo))
                                  : static_cast<double>(hi - q) / static_cast<double>(hi - top);
        acc[q] *= 1.0 - cut * 0.5 * (1.0 - std::cos(std::numbers::pi * x));
      }
      if (pass == 0) ++lowered;
      any = true;
      k = std::max(end, hi + 1);
    }
    if (!any) break;
  }
  return lowered;
}

}  // namespace fw
