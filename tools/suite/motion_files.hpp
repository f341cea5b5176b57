// A suite motion in the layouts analysis programs read.
#pragma once
#include <string>

#include "fitwave/fitwave.hpp"

namespace fwt {

// PEER NGA .AT2: three title lines (`heading`, `title`, the unit),
// "NPTS= n, DT= dt SEC" with dt in the
// shortest digits that read back to the same number, then the samples in g,
// five to a line (E15.7, eight significant digits).
std::string at2_text(const fitwave::motion& m, const std::string& heading, const std::string& title);

// CSV with a header row: time [s], acceleration [gal]. Times have as many
// decimals as dt needs (up to 12); accelerations the shortest digits that
// read back to the same number.
std::string csv_text(const fitwave::motion& m);

// One sample a line in g (shortest round-trip digits), for an OpenSees
// `timeSeries Path -dt DT -filePath FILE -factor g`.
std::string g_column_text(const fitwave::motion& m);

// dt [s] in the shortest digits that read back to the same number.
std::string exact_number(double value);

}  // namespace fwt
