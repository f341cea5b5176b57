/*
 * Refuses values whose size suggests the wrong unit, throwing a usage error that names the value
 * and shows what it would be in the unit it was most likely given in.
 */
#include "fitwave/units.hpp"

#include "fitwave/error.hpp"
#include "textio/text_file.hpp"
#include "core/constants.hpp"

namespace fitwave {

namespace {

using fw::gal_per_g;  // [gal]
// A gal is 1 cm/s², so gal_per_g over 100 gives m/s² per g.
constexpr double mps2_per_g = gal_per_g / 100.0;  // [m/s²]

std::string g(double v) { return format("%g", v); }

}  // namespace

void check_acceleration_g(double value, const std::string& name) {
  // Returns for any value not above the limit, NaN included; from there the value's size picks the
  // unit assumed in the message.
  if (!(value > largest_acceleration_g)) return;
  // From 3 to 30 the value reads as m/s2 (0.3 to 3 g); from 30 on as gal.
  const std::string slip =
      value < 30.0 ? g(value) + " m/s2 is " + format("%.4g", value / mps2_per_g) + " g"
                   : g(value) + " gal is " + format("%.4g", value / gal_per_g) + " g";
  throw fitwave::error(fitwave::error_kind::usage, name + " " + g(value) + " g is above 3 g, more than any design ground motion: "
                              "give it in g, not in gal or m/s2 (" + slip + ")");
}

// The negated comparison also throws for NaN, which fails every comparison.
void check_damping_percent(double value, const std::string& name) {
  if (!(value >= smallest_damping_percent))
    throw fitwave::error(fitwave::error_kind::usage, name + " " + g(value) + " % is below 0.5 %: the damping ratio is in per cent "
                                "(5 for 5 %), not a fraction of critical");
  if (value > largest_damping_percent)
    throw fitwave::error(fitwave::error_kind::usage, name + " " + g(value) + " % is above 30 %, beyond structural damping "
                                "(0.5 to 30 %, in per cent: 5 for 5 %)");
}

// Only an upper limit: zero and negative factors are not refused here.
void check_target_factor(double value, const std::string& name) {
  if (value > largest_target_factor)
    throw fitwave::error(fitwave::error_kind::usage, name + " " + g(value) + " is above 3 times the target: it is a fraction of "
                                "the target, not per cent (0.9 for 90 %)");
}

}  // namespace fitwave
