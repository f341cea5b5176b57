/*
 * Turns a requested motion duration into an envelope shape, throwing bad_input with the numbers
 * that make a request impossible. The length defaults to the mode's own, the rise is a tenth of it
 * capped at 5 s, and the level part comes from the strong-motion duration, from a D5-95 through
 * level_for_d5_95, or by scaling the mode's own level to the length.
 */
#include "driver/duration.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "core/text_format.hpp"

namespace fw {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw fitwave::error(fitwave::error_kind::bad_input, why); }

constexpr double shortest_length = 10.0, longest_length = 1000.0;  // [s]
constexpr double least_decay = 1.0;  // [s] of decay after the level part

}  // namespace

std::optional<envelope_shape> shape_of(const fitwave::motion_duration& d, int mode, double dt) {
  if (d.empty()) return std::nullopt;
  envelope_shape s;
  const double own_length = mode == 1 ? 120.0 : 60.0, own_level = mode == 1 ? 30.0 : 20.0;
  s.length = d.length.value_or(own_length);
  // Negated so a NaN length is refused as well.
  if (!(s.length >= shortest_length && s.length <= longest_length))
    refuse(format("a motion length of %g s is not from %g to %g s", s.length, shortest_length, longest_length));
  // A 30 s motion gets a 3 s rise; any length from 50 s up gets 5 s.
  s.rise = std::min(5.0, 0.1 * s.length);
  // For a 60 s motion: 60 - 5 - 1 = 54 s at most.
  const double room = s.length - s.rise - least_decay;  // the longest level part [s]
  if (d.strong_duration && d.d5_95)
    refuse("give the strong-motion duration or the D5-95 to aim at, not both");
  if (d.strong_duration) {
    s.level = *d.strong_duration;
    if (!(s.level >= 0.5 && s.level <= room))
      refuse(format("a strong-motion duration of %g s does not fit a %g s motion: it is from 0.5 s to "
                    "%g s (the length less the %g s rise and %g s of decay)",
                    s.level, s.length, room, s.rise, least_decay));
  } else if (d.d5_95) {
    // A negative level means the D5-95 is out of reach; the message then gives the D5-95 of the
    // shortest (0.5 s) and longest level parts.
    s.level = level_for_d5_95(s, *d.d5_95, dt);
    if (s.level < 0.0) {
      envelope_shape least = s, most = s;
      least.level = 0.5;
      most.level = room;
      refuse(format("a D5-95 of %g s cannot be aimed at in a %g s motion: its envelope gives %.3g to %.3g s "
                    "(a longer motion gives a longer D5-95)",
                    *d.d5_95, s.length, envelope_d5_95(least, dt), envelope_d5_95(most, dt)));
    }
  } else {
    // Proportional to the mode's own: mode 0 at 60 s gives 20 s, at 90 s gives 30 s.
    s.level = own_level * s.length / own_length;
  }
  return s;
}

}  // namespace fw

namespace fitwave {

// Validates only and discards the shape, at the widened 0.01 s the random-phase modes use.
void check_duration(const motion_duration& duration, int mode) { fw::shape_of(duration, mode, fw::widen(0.01)); }

}  // namespace fitwave
