// fitwave-report: the analysis of a finished run and its written forms.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "response/exact_spectrum.hpp"
#include "response/motion_measures.hpp"
#include "report/run_files.hpp"
#include "match/tolerance.hpp"

namespace fwt {

using fw::exact_spectrum;
using fw::log_periods;
using fw::measure_motion;
using fw::motion_measures;
using fw::spectrum_point;
using fw::band_check;
using fw::check_result;
using fw::floor_check;
using fw::mean_check;
using fw::spectrum_pair;

struct report_settings {
  std::vector<double> damping = {5.0};  // per cent; the first is the one checked
  int per_decade = 100;
  bool pseudo = true;  // check the pseudo-acceleration (else the absolute acceleration)
  double band_low = 0.9, band_high = 1.3;
  int max_adjacent_below = 9;
  double floor = 0.9;
  double mean_min = 1.0;
  std::optional<double> t1;  // fundamental period for the default floor and mean ranges
  std::optional<std::pair<double, double>> band_range, floor_range, mean_range;
};

struct run_inputs {
  std::string directory;
  target_table target;
  wave_result wave;
  spectrum_result fitwave;
};
run_inputs read_run(const std::string& directory);

struct report_analysis {
  std::vector<double> periods;                     // log-spaced over the target's range
  std::vector<std::vector<spectrum_point>> exact;  // one per damping ratio
  std::vector<double> target;                      // target at `periods`
  std::vector<check_result> checks;
  // At the rows of the target table: fitwave's Sa, the exact spectra.
  std::vector<double> fitwave_at_rows;
  std::vector<std::vector<spectrum_point>> exact_at_rows;
  motion_measures measures;
  std::vector<double> vel, disp;       // cm/s, cm
  std::vector<double> freq, fourier;   // Hz, cm/s (from index 1 up to Nyquist)
};

// The independent spectra, the checks and the motion measures.
report_analysis analyse(const run_inputs& run, const report_settings& settings);

// The text of report.txt.
std::string report_text(const run_inputs& run, const report_settings& settings,
                        const report_analysis& a);

// Everything the plotting script draws, as one JSON document.
std::string plot_data_json(const run_inputs& run, const report_settings& settings,
                           const report_analysis& a);

}  // namespace fwt
