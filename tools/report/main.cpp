// fitwave-report: checks and plots of a finished fitwave run.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/cli.hpp"
#include "common/plot_script.hpp"
#include "common/library.hpp"
#include "report/report.hpp"

namespace {

// Help text; the check names it uses come from fitwave::motion_checks, and the limits' defaults
// from report_settings.
const char* const about = R"text(Checks a motion against its target spectrum and writes
  report.txt            what was checked, ground-motion measures, spectrum
                        checks, spectra table
  report.png, .svg      spectra with the tolerance band, acceleration with its
                        envelope, velocity, displacement, Fourier amplitude and
                        Husid curve
By default the motion is the result of the fitwave run in the directory: it
reads target_spectrum.txt, out_wave.txt, out_spectrum.txt and out_data.txt.
The response spectrum of the motion is computed anew, by the exact solution for
ground acceleration varying linearly between samples, at log-spaced periods
over the target's range. Periods shorter than two samples (2 dt) cannot be
represented by the motion: they are left out of the checks. Periods in s,
accelerations in gal.

Checks (each reports pass or fail, the lowest and highest ratio of spectrum to
target and their periods; ranges are clipped to the target's and to 2 dt):
  band   every point within LO..HI of the target, at most N adjacent points
         below it (nuclear practice)
  floor  no point below F times the target (Eurocode 8 style)
  mean   mean spectrum over the range not below R times the mean target
         (ASCE 7 style)
Limits on the target are fractions of it, at most 3.)text";

// run itself returns 0, 1 (with --strict) and 3; the other statuses come from the errors it
// throws.
const char* const footer = R"text(Exit status: 0 whatever the checks find (1 with --strict when one fails), 1
for a failure to report, 2 for a wrong command line, 3 when only the plots
could not be drawn.

The plots are drawn by plot_report.py with /usr/bin/python3 and matplotlib
(Debian package python3-matplotlib).
)text";

// settings and sources go to read_inputs and analyse as they stand; ranges gets one entry per
// check from build, and check copies only the given ones into settings.ranges.
struct command_line {
  fwt::report_settings settings;
  fwt::report_sources sources;
  // --band-range, --floor-range, --mean-range: one a check of the set [s]
  std::map<std::string, std::optional<std::pair<double, double>>> ranges;
  bool strict = false;
  bool no_plot = false;
};

// What a check's range is when none is given, for the help.
std::string default_range(const fitwave::check_kind& kind) {
  if (kind.t1_from == 0.0 && kind.t1_to == 0.0) return "the target's range";
  return fwt::format("%g T1 to %g T1 with\n--t1, else the target's range", kind.t1_from, kind.t1_to);
}

// Binds a file option to an optional path.
CLI::Option* add_file(CLI::App& app, const std::string& name, std::optional<std::string>& path,
                      const std::string& help) {
  return app.add_option_function<std::string>(name, [&path](const std::string& f) { path = f; }, help)
      ->type_name("FILE");
}

// The options, each bound to its field: the check limits' defaults are the
// settings' own.
void build(CLI::App& app, command_line& c) {
  fwt::describe(app, "usage: fitwave-report [options]", about, footer);
  fwt::report_settings& s = c.settings;
  app.add_option("-C,--dir", c.sources.directory, "the run's directory, where the report is written")
      ->type_name("DIR");
  add_file(app, "--wave", c.sources.wave,
           "check this wave file (count, dt in s, samples in\ngal: fitwave's result wave file, "
           "fitwave-import's\noutput, a matched motion) instead of the run's\nout_wave.txt");
  add_file(app, "--target", c.sources.target,
           "check against this target table instead of the\nrun's target_spectrum.txt");
  add_file(app, "--start", c.sources.start,
           "a matched motion's start (a wave file), shown\nbeside the motion: spectra, acceleration, "
           "Husid\ncurves and measures");
  // Each value is validated, and duplicates dropped, in check.
  fwt::add_list(app, "--damping", s.damping,
                "further damping ratios in per cent (0.5 to 30),\ne.g. 2,10; 5 % is always computed and is "
                "the one\nchecked");
  fwt::add_count(app, "--per-decade", s.per_decade, "periods per decade of the spectrum (at least 100)");
  // default_str shows the field's initial setting, so the help follows whatever report_settings
  // starts with.
  app.add_option_function<std::string>(
         "--measure",
         [&s](const std::string& m) {
           if (m != "psa" && m != "abs") throw fwt::usage_error("--measure is psa or abs, not '" + m + "'");
           s.pseudo = m == "psa";
         },
         "ordinate compared with the target: psa (pseudo-\nacceleration) or abs (absolute acceleration)")
      ->type_name("M")
      ->default_str(s.pseudo ? "psa" : "abs");

  // Each limit option is put under the group of the check it tunes; the range loop below builds
  // the same group names from each check's name.
  const std::string band = "band check", floor = "floor check", mean = "mean check";
  fwt::add_pair(app, "--band", s.limits.band_low, s.limits.band_high, "limits as fractions of the target")
      ->type_name("LO,HI")->group(band);
  fwt::add_count(app, "--max-below", s.limits.band_max_below, "adjacent points allowed below the target")
      ->group(band);
  fwt::add_number(app, "--floor", s.limits.floor, "a fraction of the target")->type_name("F")->group(floor);
  fwt::add_number(app, "--mean-min", s.limits.mean, "a fraction of the target")->type_name("R")->group(mean);
  // Each check of a motion has its range option, in its group.
  for (const fitwave::check_kind& kind : fitwave::motion_checks()) {
    const std::string name(kind.name);
    fwt::add_pair(app, "--" + name + "-range", c.ranges[name],
                  "periods A to B, in s (default: " + default_range(kind) + ")")
        ->group(name + " check");
  }

  const std::string other = "Other";
  fwt::add_number(app, "--t1", s.t1, "fundamental period of the structure, in s")->type_name("T")->group(other);
  app.add_flag("--strict", c.strict, "exit status 1 when a check fails")->group(other);
  app.add_flag("--no-plot", c.no_plot, "write report.txt only")->group(other);
}

// The values each option allows, with the unit slips most likely met: a
// damping ratio as a fraction, a limit in per cent.
void check(fwt::report_settings& s,
           const std::map<std::string, std::optional<std::pair<double, double>>>& ranges) {
  // Each ratio is validated, then duplicates are dropped keeping first order: 5,2,5 becomes 5,2.
  std::vector<double> damping;
  for (double d : s.damping) {
    fwt::check_damping_percent(d, "--damping");
    if (std::find(damping.begin(), damping.end(), d) == damping.end()) damping.push_back(d);
  }
  s.damping = damping;
  if (s.per_decade < 100 || s.per_decade > 10000) throw fwt::usage_error("--per-decade must be from 100 to 10000");
  // A factor on the target: above 3 it was given in per cent.
  const auto factor = [](double v, const char* name) { fwt::check_target_factor(v, name); };
  fitwave::check_limits& l = s.limits;
  // Negated so that a NaN is refused; LO must be strictly below HI.
  if (!(l.band_low > 0.0 && l.band_high > l.band_low)) throw fwt::usage_error("--band needs 0 < LO < HI");
  factor(l.band_low, "--band");
  factor(l.band_high, "--band");
  if (l.band_max_below < 0) throw fwt::usage_error("--max-below must not be negative");
  // Also refuses NaN, since every comparison with it is false.
  const auto positive = [](double v, const char* name) {
    if (!(v > 0.0)) throw fwt::usage_error(std::string(name) + " must be greater than 0");
  };
  positive(l.floor, "--floor");
  factor(l.floor, "--floor");
  positive(l.mean, "--mean-min");
  factor(l.mean, "--mean-min");
  // --t1 is checked only when given.
  if (s.t1) positive(*s.t1, "--t1");
  // Only given ranges reach the settings; each is kept as given here and clipped to the checked
  // periods later in analyse.
  for (const auto& [name, range] : ranges) {
    if (!range) continue;
    if (!(range->first > 0.0 && range->second > range->first))
      throw fwt::usage_error("--" + name + "-range needs 0 < A < B");
    s.ranges[name] = *range;
  }
}

int run(int argc, char** argv) {
  CLI::App app;
  command_line c;
  build(app, c);
  // When parse_command_line returns false, run ends with 0 before anything is read.
  if (!fwt::parse_command_line(app, argc, argv, " (see --help)")) return 0;
  check(c.settings, c.ranges);
  const fwt::report_settings& s = c.settings;
  const fwt::report_sources& sources = c.sources;
  const bool plot = !c.no_plot, strict = c.strict;

  const fwt::run_inputs run = fwt::read_inputs(sources);
  // Reading warnings, such as an unreadable out_data.txt, go to stderr and do not stop the report.
  for (const std::string& w : run.warnings) std::cerr << "fitwave-report: warning: " << w << "\n";
  const fwt::report_analysis a = fwt::analyse(run, s);
  const std::string& dir = sources.directory;
  // An empty directory or "." writes the files under bare names in the current directory.
  const std::string prefix = dir.empty() || dir == "." ? "" : dir + "/";
  // report.txt is written before the plots, so it is kept when plotting fails.
  fwt::write_file_atomically(prefix + "report.txt", fwt::report_text(run, s, a));
  std::string verdict;
  bool passed = true;
  // Builds e.g. " band pass, floor FAIL, mean pass,"; pop_back then drops the last comma.
  for (const fitwave::spectrum_check& c : a.checks) {
    verdict += " " + c.name + (c.pass ? " pass" : " FAIL") + ",";
    passed = passed && c.pass;
  }
  verdict.pop_back();
  std::printf("%sreport.txt:%s\n", prefix.c_str(), verdict.c_str());
  // Without --strict, failed checks still give status 0.
  const int checks_status = strict && !passed ? 1 : 0;
  if (!plot) return checks_status;

  // Three script locations are passed along with the plot data as JSON and the output stem, prefix
  // plus "report".
  const int status = fwt::run_plot_script(
      FITWAVE_PYTHON,
      {FITWAVE_REPORT_EXE_INSTALLED, FITWAVE_REPORT_SCRIPT_INSTALLED, FITWAVE_REPORT_SCRIPT_SOURCE},
      fwt::plot_data_json(run, s, a), prefix + "report");
  // A plot failure gives 3 even where --strict would have given 1, as report.txt is already
  // written.
  if (status != 0) {
    std::cerr << "fitwave-report: error: the plots were not drawn (report.txt is written)\n";
    return 3;
  }
  std::printf("%sreport.png, %sreport.svg\n", prefix.c_str(), prefix.c_str());
  return checks_status;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-report", run, argc, argv); }
