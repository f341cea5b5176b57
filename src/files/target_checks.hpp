// Checks of a target table that catch a unit slip before a run or a report.
#pragma once
#include <optional>
#include <span>
#include <string>

namespace fwt {

// A target whose largest Sa is below this is taken for a table written in g:
// no design spectrum peaks below 5 gal (0.005 g), and none in g peaks above 5 g.
constexpr double target_in_g_below = 5.0;  // [gal]

// The warning for a target table whose largest Sa [gal] is below 5 gal, naming
// the file and the likely mistake; nothing for a table that looks like gal or
// has no row.
std::optional<std::string> target_unit_warning(const std::string& file, std::span<const double> sa);

}  // namespace fwt
