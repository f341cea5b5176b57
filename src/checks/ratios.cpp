#include "checks/ratios.hpp"

#include <cstdlib>
#include <utility>

#include "core/text_format.hpp"

namespace fw {

namespace {

// A ratio and the limit it broke, each with as many decimals as it takes for
// the figures shown to stand on the same sides as the values: never "1.000
// ... below 1.00" for 0.9997, nor a limit of 0.925 shown as 0.93. Gives the
// two figures.
std::pair<std::string, std::string> beyond(double ratio, double limit, bool below) {
  const std::string lim = format("%g", limit);
  const double shown_limit = std::strtod(lim.c_str(), nullptr);
  for (int d = 3; d < 17; ++d) {
    const std::string r = format("%.*f", d, ratio);
    const double shown = std::strtod(r.c_str(), nullptr);
    if (below ? shown < shown_limit : shown > shown_limit) return {r, lim};
  }
  return {format("%.17g", ratio), lim};
}

}  // namespace

std::vector<fitwave::spectrum_sample> in_range(std::span<const fitwave::spectrum_sample> s,
                                               fitwave::period_range range) {
  std::vector<fitwave::spectrum_sample> out;
  for (const fitwave::spectrum_sample& p : s)
    if (p.period >= range.from * (1.0 - 1e-9) && p.period <= range.to * (1.0 + 1e-9) && p.target > 0.0)
      out.push_back(p);
  return out;
}

bool survey(std::span<const fitwave::spectrum_sample> s, fitwave::spectrum_check& r) {
  r.points = static_cast<int>(s.size());
  if (s.empty()) {
    r.pass = false;
    r.failure = "no period of the spectrum lies in the range";
    return false;
  }
  r.min_ratio = r.max_ratio = s[0].computed / s[0].target;
  r.min_period = r.max_period = s[0].period;
  for (const fitwave::spectrum_sample& p : s) {
    const double q = p.computed / p.target;
    if (q < r.min_ratio) r.min_ratio = q, r.min_period = p.period;
    if (q > r.max_ratio) r.max_ratio = q, r.max_period = p.period;
  }
  return true;
}

std::string percent(double f) { return format("%g %%", f * 100.0); }

std::string below_limit(double ratio, double period, double limit) {
  const auto [r, l] = beyond(ratio, limit, true);
  return r + format(" at %.4f s is below ", period) + l;
}

std::string above_limit(double ratio, double period, double limit) {
  const auto [r, l] = beyond(ratio, limit, false);
  return r + format(" at %.4f s is above ", period) + l;
}

std::string means_below(double ratio, double limit) {
  const auto [m, l] = beyond(ratio, limit, true);
  return "the ratio of the means is " + m + ", below " + l;
}

}  // namespace fw
