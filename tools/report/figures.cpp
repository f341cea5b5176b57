/*
 * Formats figures for the report: spectral values keep at least four significant digits, and
 * ratios gain decimals until their printed form reads back on the same side of the limit it is
 * held against.
 */
#include "report/figures.hpp"

#include <cmath>
#include <cstdlib>

#include "common/library.hpp"

namespace fwt {

std::string spectral_value(double gal, int width) {
  const double a = std::fabs(gal);
  if (a == 0.0 || a >= 1.0 || !std::isfinite(a)) return format("%*.3f", width, gal);
  if (a < 1e-4) return format("%*.3e", width, gal);
  // Three decimals past the first significant digit: 0.5000, 0.01234.
  const int decimals = 3 - static_cast<int>(std::floor(std::log10(a)));
  // For 0.01234, log10 is about -1.91, its floor -2, so five decimals.
  return format("%*.*f", width, decimals, gal);
}

std::string ratio_against(double ratio, double limit) {
  for (int decimals = 3; decimals <= 9; ++decimals) {
    const std::string shown = format("%.*f", decimals, ratio);
    const double back = std::strtod(shown.c_str(), nullptr);
    if ((ratio < limit) == (back < limit) && (ratio > limit) == (back > limit)) return shown;
  }
  // Past nine decimals the full-precision form is used, which reads back as the same double.
  return format("%.17g", ratio);
}

}  // namespace fwt
