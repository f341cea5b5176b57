#include "match/scale.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw fitwave::error(fitwave::error_kind::bad_input, why); }

}  // namespace

double scale_to_target(const match_rows& rows, row_standing& now, std::span<double> acc,
                       const fitwave::match_options& o) {
  // The least-squares scale of the log ratios (their mean), taken only as
  // far as it brings their geometric mean into the free band, and upwards
  // only as far as no ratio passes the band's upper limit: wavelets raise a
  // low ordinate more easily than they lower a high one (on records whose
  // shape is far from the target's, scaling the geometric mean up to the
  // band left ratios of 4 to 7 to be worked down, and took twice as many
  // iterations).
  double sum = 0.0, highest = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows.target(i) > 0.0 && now.value[i] > 0.0) {
      sum += std::log(now.value[i] / rows.target(i)), ++count;
      highest = std::max(highest, now.value[i] / rows.target(i));
    }
  if (count == 0) refuse("the start motion is at rest throughout: there is nothing to shape");
  const double mean_ratio = std::exp(sum / count);
  double f = mean_ratio < o.free_low ? o.free_low / mean_ratio
             : mean_ratio > o.free_high ? o.free_high / mean_ratio
                                        : 1.0;
  if (f > 1.0) f = std::min(f, std::max(1.0, o.limits.band_high / highest));
  for (double& a : acc) a *= f;
  now.scale(f);
  return f;
}

}  // namespace fw
