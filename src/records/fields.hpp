// The pieces of a record's lines every reader takes apart: numbers (also
// those written side by side by fixed-width fields), words, and what a
// reader says when a piece is not what the layout promises.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "fitwave/records.hpp"

namespace fitwave {

std::string upper(std::string_view s);
std::string_view trim(std::string_view s);
std::string shortest(double v);  // %g
const char* unit_name(accel_unit unit);  // "g", "gal", "m/s2"

// A unit of acceleration as record headers write it: g, gal, cm/s/s,
// cm/sec2, CM/SEC**2, m/s^2 ...; false for anything else.
bool unit_in_words(std::string_view word, accel_unit& unit);

// A real or whole number, refused naming the line (and `what`, if given).
double real_at(std::string_view token, int line, const char* what);
long integer_at(std::string_view token, int line, const char* what);

// The numbers of a line written side by side, as fixed-width Fortran fields
// leave them when a sign fills the blank between two values:
// "1.1365572E-02-5.7981615E-03" is two numbers. Blanks, tabs and commas also
// part them. Refuses, naming the line, text that starts no number.
std::vector<std::string_view> numbers_of(std::string_view line, int line_number);

// The number at the start of `text` ("NPTS=   7769, DT=   .00244SEC" leaves
// ".00244" after the '='); empty when none starts there.
std::string_view leading_number(std::string_view text);

// The fields of a fixed-width layout: `width` characters each, at most
// `per_line`; blank fields are skipped, a field that is no number is refused.
std::vector<std::string_view> fixed_fields(std::string_view line, int width, int per_line, int line_number);

// Refuses the last value of a record whose values are all written alike
// (fixed-width fields) when it is written shorter than the one before it:
// "6.2500000E-0" after "-1.5000000E+00" is a value cut by a failed copy.
// A last value written alike is whole, whether or not a line end follows.
void check_last_alike(std::string_view last, std::string_view before, int line);

}  // namespace fitwave
