// fitwave-report: the analysis of a motion against its target and its
// written forms.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/library.hpp"
#include "fitwave/checks.hpp"

namespace fwt {

using fitwave::exact_spectrum;
using fitwave::log_periods;
using fitwave::motion_measures;
using fitwave::spectrum_point;

struct report_settings {
  std::vector<double> damping = {5.0};  // [%]; the first is the one checked
  int per_decade = 100;
  bool pseudo = true;  // check the pseudo-acceleration (else the absolute acceleration)
  fitwave::check_limits limits;
  std::optional<double> t1;  // fundamental period [s] for the default floor and mean ranges
  std::map<std::string, std::pair<double, double>, std::less<>> ranges;  // [s], by check name, instead of the default
};

// Where the inputs come from: a run's directory, and files given instead of
// the run's own (any wave file: fitwave's result, an imported record, a
// matched motion) or beside them (the start of a matched motion).
struct report_sources {
  std::string directory = ".";
  std::optional<std::string> wave, target, start;
};

struct named_motion {
  std::string file;  // as shown in the report
  wave_result wave;
};

struct run_inputs {
  std::string directory;
  std::string target_file;  // as shown
  target_table target;
  named_motion motion;                       // the motion checked
  std::optional<run_parameters> run;         // when the motion is the run's result
  std::optional<spectrum_result> fitwave;    // fitwave's own spectra of the run's result
  std::optional<named_motion> start;         // a matched motion's start
  std::vector<std::string> warnings;         // what the user must hear of
};
run_inputs read_inputs(const report_sources& sources);

// The measures and the corrected histories of one motion, with each peak's sign.
struct motion_view {
  motion_measures measures;
  std::vector<double> vel, disp;  // [cm/s], [cm]
  double pga = 0.0, pgv = 0.0, pgd = 0.0;  // signed peaks [gal], [cm/s], [cm]
  bool at_rest = false;  // it ends at rest as written: vel and disp are its own, uncorrected
};

struct report_analysis {
  std::vector<double> periods;                     // [s], log-spaced over the target's range
  std::vector<std::vector<spectrum_point>> exact;  // one per damping ratio
  std::vector<double> target;                      // [gal] at `periods`
  // Periods below two samples (2 dt) cannot be represented by the motion;
  // the checks start at the longer of 2 dt and the target's first period.
  double shortest_represented = 0.0;  // [s], 2 dt
  std::pair<double, double> checked;  // [s]
  std::vector<fitwave::spectrum_check> checks;  // in the order of fitwave::motion_checks
  // At the rows of the target table: fitwave's Sa (NaN without it), the exact spectra.
  std::vector<double> fitwave_at_rows;
  std::vector<std::vector<spectrum_point>> exact_at_rows;
  motion_view motion;
  std::vector<double> freq, fourier;  // [Hz], [cm/s] (from index 1 up to Nyquist)
  // The start at the checked damping, when there is one.
  std::optional<motion_view> start;
  std::vector<spectrum_point> start_exact, start_exact_at_rows;
};

// The independent spectra, the checks and the motion measures.
report_analysis analyse(const run_inputs& inputs, const report_settings& settings);

// What the report checks against what, for its first line and the page title.
std::string report_heading(const run_inputs& inputs);

// The text of report.txt.
std::string report_text(const run_inputs& inputs, const report_settings& settings,
                        const report_analysis& a);

// Everything the plotting script draws, as one JSON document.
std::string plot_data_json(const run_inputs& inputs, const report_settings& settings,
                           const report_analysis& a);

}  // namespace fwt
