// Input values in the wrong unit: refused, or warned of, with the unit slip
// that most likely caused them.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "fitwave/error.hpp"

namespace fitwave {

// Each check throws fitwave::error (usage) whose message starts with `name`
// (an option such as "--ag", or a parameter such as "SDS").

// A ground or spectral acceleration [g]: above 3 g it was given in gal or m/s2.
constexpr double largest_acceleration_g = 3.0;
void check_acceleration_g(double value, const std::string& name);

// A viscous damping ratio: a fraction of critical [-] in the library and
// Python, per cent [%] on the command line. Below 0.5 % it was given as a
// fraction where per cent is meant (0.05 for 5 %) or the other way round;
// above 30 % it is beyond structural damping.
constexpr double smallest_damping = 0.005, largest_damping = 0.30;  // [-]
constexpr double smallest_damping_percent = smallest_damping * 100.0;  // [%]
constexpr double largest_damping_percent = largest_damping * 100.0;    // [%]
static_assert(smallest_damping_percent == 0.5 && largest_damping_percent == 30.0);
void check_damping_percent(double value, const std::string& name);

// A factor on the target spectrum (a band limit, a floor, a mean ratio): above
// 3 it was given in per cent (90 for 0.9).
constexpr double largest_target_factor = 3.0;
void check_target_factor(double value, const std::string& name);

// A target table whose largest Sa is below this was written in g:
// no design spectrum peaks below 5 gal (0.005 g), and none in g peaks above 5 g.
constexpr double target_in_g_below = 5.0;  // [gal]

// The warning for a target table whose largest Sa [gal] is below 5 gal, naming
// the file and the likely mistake; nothing for a table that looks like gal or
// has no row.
std::optional<std::string> target_unit_warning(const std::string& file, std::span<const double> sa);

}  // namespace fitwave
