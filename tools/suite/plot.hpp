// suite.png and suite.svg, drawn by plot_suite.py with Debian's python3.
#pragma once
#include <string>

namespace fwt {

// Runs the plotting script on the plot data (JSON) to write STEM.png and
// STEM.svg; returns the script's exit status. Throws file_error when the
// interpreter or the script cannot be found or started.
int draw_suite_plot(const std::string& json, const std::string& stem);

}  // namespace fwt
