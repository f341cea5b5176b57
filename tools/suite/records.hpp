// Recorded motions whose phases a suite keeps.
#pragma once
#include <string>

#include "fitwave/fitwave.hpp"

namespace fwt {

// A record as fitwave-import reads it: a PEER NGA .AT2 or a K-NET/KiK-net
// file by its header, else fitwave's wave file (count, dt [s], samples
// [gal]). Samples [gal]. Throws file_error naming the file and the line.
fitwave::motion read_record(const std::string& path);

}  // namespace fwt
