// Readers of accelerogram files and the writer of fitwave's recorded wave
// file. A file that cannot be imported throws fitwave::error (io) whose
// message and place name the line.
#pragma once
#include <string>

#include "fitwave/error.hpp"
#include <vector>

namespace fitwave {

// An accelerogram: sample k at k dt.
struct accelerogram {
  double dt = 0.0;                // [s]
  std::vector<double> gal;        // [gal]
  std::string description;  // what the header said, for the summary line
  std::vector<std::string> warnings;  // what the user must hear of, one line each, naming the line
};

enum class accel_unit { g, gal, mps2 };
// "g", "gal" (also "cm/s2"), "m/s2"; false for anything else.
bool parse_unit(const std::string& text, accel_unit& unit);
double gal_per_unit(accel_unit unit);  // [gal] in one unit

enum class record_format { at2, knet, text };

// The format of a file by its header: a PEER NGA record has "NPTS" on its
// fourth line, a K-NET / KiK-net record starts with "Origin Time" and holds
// "Sampling Freq(Hz)"; anything else is taken for plain text.
record_format detect_format(const std::vector<std::string>& lines);

// Each reader refuses a file cut short: values that run out before the count
// its header states, or a last value cut inside it (give `last_line_ended`
// as read_text_lines found it).

// PEER NGA .AT2: three title lines, then either "NPTS=  3000, DT=   .0100 SEC"
// or "4164    0.0100    NPTS, DT", then NPTS values in g (or cm/s/s when the
// third line says so).
accelerogram read_at2(const std::vector<std::string>& lines, bool last_line_ended = true);

// K-NET / KiK-net ASCII: header lines up to "Memo.", integer counts eight to a
// line, scaled by "Scale Factor  7845(gal)/8223790"; the mean is removed.
accelerogram read_knet(const std::vector<std::string>& lines, bool last_line_ended = true);

// Plain text: values separated by blanks, tabs or commas, any number to a
// line, in the given unit at the given interval. Without a count given, a
// count stated in the header lines ("1559 points", "NPTS = 1559") is held
// against the values read: fewer is a truncated file, more is warned of.
struct text_options {
  double dt = 0.0;              // [s]
  accel_unit unit = accel_unit::gal;
  int skip = 0;                 // header lines skipped at the start
  std::string comment = "#";    // lines starting with one of these are skipped
  long count = -1;              // samples to take (the rest is ignored); -1: all
  int column = 0;               // take only this column (1-based) of each line; 0: every value
};
accelerogram read_text(const std::vector<std::string>& lines, const text_options& options,
                       bool last_line_ended = true);

// fitwave's recorded wave file: the count (I12), dt [s], then one sample [gal] a line.
std::string wave_file_text(const accelerogram& record);

}  // namespace fitwave
