/*
 * Warns when a target table's largest Sa is below target_in_g_below gal, since such a table was
 * probably written in g.
 */
#include "fitwave/units.hpp"

#include <algorithm>

#include "textio/text_file.hpp"

namespace fitwave {

std::optional<std::string> target_unit_warning(const std::string& file, std::span<const double> sa) {
  if (sa.empty()) return std::nullopt;
  const double largest = *std::max_element(sa.begin(), sa.end());
  // The negated comparison also gives no warning when the largest value is NaN.
  if (!(largest < target_in_g_below)) return std::nullopt;
  return file + ": the largest Sa is " + format("%.4g", largest) +
         " gal, below 5 gal: the table looks like it is in g; Sa must be in gal "
         "(1 g = 980.665 gal), or the motion comes out about 1000 times too weak";
}

}  // namespace fitwave
