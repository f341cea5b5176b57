#include "suite/plot.hpp"

#include "common/plot_script.hpp"

namespace fwt {

int draw_suite_plot(const std::string& json, const std::string& stem) {
  // Debian's interpreter, never a python3 found first on PATH, which may lack matplotlib.
  return run_plot_script("/usr/bin/python3",
                         {FITWAVE_SUITE_EXE_INSTALLED, FITWAVE_SUITE_SCRIPT_INSTALLED,
                          FITWAVE_SUITE_SCRIPT_SOURCE},
                         json, stem);
}

}  // namespace fwt
