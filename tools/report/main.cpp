// fitwave-report: checks and plots of a finished fitwave run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "common/cli.hpp"
#include "common/plot_script.hpp"
#include "common/library.hpp"
#include "report/report.hpp"

namespace {

const char* const help_text = R"help(usage: fitwave-report [options]

Checks a motion against its target spectrum and writes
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

Options:
  -C DIR, --dir DIR      the run's directory, where the report is written
                         (default: the current one)
  --wave FILE            check this wave file (count, dt in s, samples in gal:
                         fitwave's result wave file, fitwave-import's output, a
                         matched motion) instead of the run's out_wave.txt
  --target FILE          check against this target table instead of the run's
                         target_spectrum.txt
  --start FILE           a matched motion's start (a wave file), shown beside
                         the motion: spectra, acceleration, Husid curves and
                         measures
  --damping LIST         further damping ratios in per cent (0.5 to 30), e.g.
                         2,10; 5 % is always computed and is the one checked
  --per-decade N         periods per decade of the spectrum (default 100, at least 100)
  --measure M            ordinate compared with the target: psa (pseudo-
                         acceleration, the default) or abs (absolute acceleration)
Checks (each reports pass or fail, the lowest and highest ratio of spectrum to
target and their periods; ranges are clipped to the target's and to 2 dt):
  band   every point within LO..HI of the target, at most N adjacent points
         below it (nuclear practice)
    --band LO,HI         limits as fractions of the target, at most 3
                         (default 0.9,1.3)
    --max-below N        adjacent points allowed below the target (default 9)
    --band-range A,B     periods A to B, in s (default: the target's range)
  floor  no point below F times the target (Eurocode 8 style)
    --floor F            a fraction of the target, at most 3 (default 0.9)
    --floor-range A,B    periods A to B, in s (default: 0.2 T1 to 2 T1 with
                         --t1, else the target's range)
  mean   mean spectrum over the range not below R times the mean target
         (ASCE 7 style)
    --mean-min R         a fraction of the target, at most 3 (default 1.0)
    --mean-range A,B     periods A to B, in s (default: 0.2 T1 to 1.5 T1 with
                         --t1, else the target's range)
  --t1 T                 fundamental period of the structure, in s
Other:
  --strict               exit status 1 when a check fails (default: 0 whatever
                         the checks find, 1 only for a failure to report)
  --no-plot              write report.txt only
  -h, --help             this text

The plots are drawn by plot_report.py with /usr/bin/python3 and matplotlib
(Debian package python3-matplotlib).
)help";

int run(int argc, char** argv) {
  fwt::arg_walker args(argc, argv);
  fwt::report_settings s;
  fwt::report_sources sources;
  bool plot = true, strict = false;
  auto range = [&] {
    const std::string name = args.current();
    auto r = args.number_pair();
    if (!(r.first > 0.0 && r.second > r.first))
      throw fwt::usage_error(name + " needs 0 < A < B");
    return r;
  };
  auto positive = [&](double v) {
    if (!(v > 0.0)) throw fwt::usage_error(args.current() + " must be greater than 0");
    return v;
  };
  // A factor on the target: above 3 it was given in per cent.
  auto factor = [&](double v) {
    try {
      fwt::check_target_factor(v, args.current());
    } catch (const std::invalid_argument& e) {
      throw fwt::usage_error(e.what());
    }
    return v;
  };
  while (args.next()) {
    if (args.is("-h") || args.is("--help")) {
      std::fputs(help_text, stdout);
      return 0;
    } else if (args.is("-C") || args.is("--dir")) {
      sources.directory = args.value();
    } else if (args.is("--wave")) {
      sources.wave = args.value();
    } else if (args.is("--target")) {
      sources.target = args.value();
    } else if (args.is("--start")) {
      sources.start = args.value();
    } else if (args.is("--strict")) {
      args.no_value();
      strict = true;
    } else if (args.is("--damping")) {
      for (double d : args.number_list()) {
        try {
          fwt::check_damping_percent(d, "--damping");
        } catch (const std::invalid_argument& e) {
          throw fwt::usage_error(e.what());
        }
        bool known = false;
        for (double e : s.damping) known = known || e == d;
        if (!known) s.damping.push_back(d);
      }
    } else if (args.is("--per-decade")) {
      s.per_decade = args.integer();
      if (s.per_decade < 100 || s.per_decade > 10000)
        throw fwt::usage_error("--per-decade must be from 100 to 10000");
    } else if (args.is("--measure")) {
      const std::string m = args.value();
      if (m != "psa" && m != "abs") throw fwt::usage_error("--measure is psa or abs, not '" + m + "'");
      s.pseudo = m == "psa";
    } else if (args.is("--band")) {
      auto b = args.number_pair();
      if (!(b.first > 0.0 && b.second > b.first)) throw fwt::usage_error("--band needs 0 < LO < HI");
      factor(b.first);
      factor(b.second);
      s.band_low = b.first;
      s.band_high = b.second;
    } else if (args.is("--max-below")) {
      s.max_adjacent_below = args.integer();
      if (s.max_adjacent_below < 0) throw fwt::usage_error("--max-below must not be negative");
    } else if (args.is("--band-range")) {
      s.band_range = range();
    } else if (args.is("--floor")) {
      s.floor = factor(positive(args.number()));
    } else if (args.is("--floor-range")) {
      s.floor_range = range();
    } else if (args.is("--mean-min")) {
      s.mean_min = factor(positive(args.number()));
    } else if (args.is("--mean-range")) {
      s.mean_range = range();
    } else if (args.is("--t1")) {
      s.t1 = positive(args.number());
    } else if (args.is("--no-plot")) {
      args.no_value();
      plot = false;
    } else {
      throw fwt::usage_error("unknown argument " + args.current() + " (see --help)");
    }
  }

  const fwt::run_inputs run = fwt::read_inputs(sources);
  for (const std::string& w : run.warnings) std::cerr << "fitwave-report: warning: " << w << "\n";
  const fwt::report_analysis a = fwt::analyse(run, s);
  const std::string& dir = sources.directory;
  const std::string prefix = dir.empty() || dir == "." ? "" : dir + "/";
  fwt::write_file_atomically(prefix + "report.txt", fwt::report_text(run, s, a));
  std::string verdict;
  bool passed = true;
  for (const fwt::check_result& c : a.checks) {
    verdict += " " + c.name + (c.pass ? " pass" : " FAIL") + ",";
    passed = passed && c.pass;
  }
  verdict.pop_back();
  std::printf("%sreport.txt:%s\n", prefix.c_str(), verdict.c_str());
  const int checks_status = strict && !passed ? 1 : 0;
  if (!plot) return checks_status;

  const int status = fwt::run_plot_script(
      FITWAVE_PYTHON,
      {FITWAVE_REPORT_EXE_INSTALLED, FITWAVE_REPORT_SCRIPT_INSTALLED, FITWAVE_REPORT_SCRIPT_SOURCE},
      fwt::plot_data_json(run, s, a), prefix + "report");
  if (status != 0) {
    std::cerr << "fitwave-report: error: the plots were not drawn (report.txt is written)\n";
    return 3;
  }
  std::printf("%sreport.png, %sreport.svg\n", prefix.c_str(), prefix.c_str());
  return checks_status;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-report", run, argc, argv); }
