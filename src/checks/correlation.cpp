// Correlation (nuclear practice): a suite's motions should be nearly
// independent; the largest |r| of two of them is reported, with a warning
// above the limit.
#include "core/text_format.hpp"
#include "fitwave/checks.hpp"

namespace fitwave {

std::string_view correlation_title() { return "Correlation"; }

std::string correlation_rule(const check_limits& l) {
  return fw::format("Pearson's r of two accelerations over their common time axis, a warning above %.1f",
                    l.correlation);
}

}  // namespace fitwave
