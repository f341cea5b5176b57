// fitwave-match: shapes a motion until its exact spectrum passes the code
// checks against a target.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "common/cli.hpp"
#include "common/library.hpp"
#include "fitwave/fitwave.hpp"

namespace {

// Help text only; the band, ratio and margin figures it quotes describe the work of fitwave::match
// and its defaults, none of which are held in this file.
const char* const about = R"text(Shapes the motion in the wave file START until its exact response spectrum (5 %
damping unless --damping) passes the checks of fitwave-report against the
target, and writes it to the wave file OUT. Wave files hold the sample count,
dt in s, then the samples in gal: fitwave's result wave file, or what
fitwave-import writes.

The motion is padded with zeros before and after when it is shorter than the
target's longest period, resampled (band-limited) when its dt is above half
the target's shortest period, scaled by one constant when its spectrum lies
off the target as a whole (never so far up that a ratio passes 1.30), then
shaped by tapered-cosine wavelets at the peaks of the oscillators whose
pseudo-acceleration lies outside a free band around the target. Where the
shortest periods, whose pseudo-acceleration is the PGA, stay above 1.25 after
an update, the acceleration cycles above 1.15 times the target's zero-period
acceleration are lowered in place. After every update a line c0 + c1 t is
taken off, so that the final velocity and displacement are zero. A PGV or PGD
grown more than 2 times is warned of. It stops when every check passes with a
margin: ratios of spectrum to target from 0.95 to 1.25, at most 5 adjacent
periods below the target, mean ratio at least 1.

The checks (those of fitwave-report, over the target's range, on the exact
pseudo-acceleration at 100 log-spaced periods per decade): band, every ratio
within 0.90 to 1.30 with at most 9 adjacent periods below the target; floor, no
ratio below 0.90; mean, the mean spectrum at least the mean target. OUT must
also end at rest: |final velocity| <= 0.05 cm/s, |final displacement| <= 0.5 cm.
OUT is read back and checked as written.)text";

// run itself returns only 0 and 3; the other statuses come from the errors it throws.
const char* const footer = R"text(Exit status: 0 when OUT passes, 3 when OUT is written but does not pass, 2 for
a wrong command line, 1 (or the reader's status) for an input that cannot be
matched; then no file is written.

Example:
  fitwave-match wave.txt -o matched.txt --target target_spectrum.txt
)text";

// matching is handed to fitwave::match whole, so its own defaults are the options' defaults and
// build binds the options straight into its fields.
struct command_line {
  std::string start;
  std::string output;
  std::string target = "target_spectrum.txt";
  bool quiet = false;
  fitwave::match_options matching;
};

// The options, each bound to its field of the matching's own options.
void build(CLI::App& app, command_line& c) {
  fwt::describe(app, "usage: fitwave-match START -o OUT [options]", about, footer);
  fitwave::match_options& o = c.matching;
  app.add_option("START", c.start, "the wave file of the motion to shape")->type_name("");
  app.add_option("-o,--output", c.output, "the wave file to write (required; not START or the\ntarget)")
      ->type_name("FILE");
  app.add_option("--target", c.target, "the target table")->type_name("FILE");
  fwt::add_damping_percent(app, "--damping", o.damping, "damping ratio of the spectrum, in per cent (0.5 to\n30)");
  fwt::add_count(app, "--per-decade", o.per_decade, "periods per decade of the spectrum");
  fwt::add_count(app, "--iterations", o.max_iterations, "most updates");
  fwt::add_pair(app, "--free-band", o.free_low, o.free_high, "ratios inside it get no wavelet")->type_name("LO,HI");
  fwt::add_number(app, "--margin", o.margin, "stop when every ratio is within 0.90+M to 1.30-M")->type_name("M");
  fwt::add_count(app, "--threads", o.threads, "threads of the spectra (0: every core)");
  app.add_flag("--quiet", c.quiet, "no line per iteration");
}

// The values each option allows.
void check(const command_line& c) {
  const fitwave::match_options& o = c.matching;
  if (o.per_decade < 1 || o.per_decade > 10000) throw fwt::usage_error("--per-decade must be from 1 to 10000");
  if (o.max_iterations < 0) throw fwt::usage_error("--iterations must not be negative");
  // Negated comparisons refuse a NaN as well as out-of-range values; the --free-band test below
  // works the same way.
  if (!(o.margin >= 0.0 && o.margin < 0.2)) throw fwt::usage_error("--margin must be from 0 to below 0.2");
  if (o.threads < 0) throw fwt::usage_error("--threads must not be negative");
  if (c.start.empty()) throw fwt::usage_error("no START wave file given (see --help)");
  if (c.output.empty()) throw fwt::usage_error("no output given: -o OUT names the wave file to write");
  if (!(o.free_low > 0.0 && o.free_low < o.free_high)) throw fwt::usage_error("--free-band needs 0 < LO < HI");
}

// Refuses an output that is one of the inputs (the same file by device and
// inode, whatever the names).
void check_output(const std::string& output, const std::string& input, const char* what) {
  // With the error_code overload a path that does not exist yet compares as different, so a new
  // OUT passes.
  std::error_code ec;
  if (std::filesystem::equivalent(output, input, ec))
    throw fwt::usage_error("the output " + output + " is the " + what + " " + input + "; nothing written");
}

// One progress line's figures: the lowest and highest ratio with their periods, the longest run of
// adjacent periods below the target, and the mean ratio.
std::string ratios(const fitwave::match_iteration& s) {
  return fwt::format("ratios %.3f (%.4f s) to %.3f (%.4f s), %d adjacent below, mean %.3f", s.min_ratio,
                     s.min_period, s.max_ratio, s.max_period, s.longest_below, s.mean_ratio);
}

int run(int argc, char** argv) {
  CLI::App app;
  command_line c;
  build(app, c);
  if (!fwt::parse_command_line(app, argc, argv, ": one START file only")) return 0;
  check(c);
  const std::string &start_path = c.start, &output = c.output, &target_path = c.target;
  fitwave::match_options& o = c.matching;
  const bool quiet = c.quiet;
  // Both inputs are compared with OUT before anything is read or written, since writing OUT over
  // either would destroy an input.
  check_output(output, start_path, "START file");
  check_output(output, target_path, "target table");

  const fitwave::motion start = fitwave::read_wave(start_path);
  const fitwave::target_spectrum target = fitwave::read_target(target_path);
  if (std::optional<std::string> w = fwt::target_unit_warning(target_path, target.sa))
    std::cerr << "fitwave-match: warning: " << *w << "\n";

  // With --quiet the callback stays unset; otherwise iteration 0 reports the start and its scale,
  // each later one its wavelet count and step.
  if (!quiet)
    o.on_iteration = [](const fitwave::match_iteration& s) {
      if (s.iteration == 0)
        std::printf("start x%-6.3f %s\n", s.scale, ratios(s).c_str());
      else
        std::printf("iteration %2d  %s; %d wavelets, step %g\n", s.iteration, ratios(s).c_str(), s.wavelets, s.step);
      // Flushed at each line so progress shows at once even when stdout goes to a pipe or file.
      std::fflush(stdout);
    };
  const fitwave::match_result r = fitwave::match(start, target, o);

  fitwave::write_wave(output, r.wave, true);
  // The file as written, read back and checked: the samples are rounded to
  // the layout's 0.001 gal.
  const fitwave::motion written = fitwave::read_wave(output);
  // The verdict is taken on the file as read back, so rounding to the file's layout can fail a
  // wave that passed in memory.
  const fitwave::written_verdict v = fitwave::check_written(r, written, o);
  // The after-measures come from the written samples, while the before-measures are those match
  // reports for START.
  const fitwave::motion_measures after = fitwave::measure_motion(written.acc, written.dt);

  // Only steps match actually took are appended: resampling when upsampling exceeds 1, padding
  // when either side is positive, lowering when any cycle was lowered.
  std::string how = fwt::format("%d iteration%s, scale %.3f", r.iterations, r.iterations == 1 ? "" : "s",
                                r.scale_factor);
  if (r.upsampling > 1) how += fwt::format(", resampled %dx to dt %g s", r.upsampling, written.dt);
  if (r.padded_before > 0.0 || r.padded_after > 0.0)
    how += fwt::format(", padded with %g s of zeros before and %g s after (shorter than the target's longest "
                       "period)",
                       r.padded_before, r.padded_after);
  if (r.peaks_lowered > 0)
    how += fwt::format(", %d acceleration cycle%s lowered to the zero-period level", r.peaks_lowered,
                       r.peaks_lowered == 1 ? "" : "s");
  std::printf("%s: %s after %s; PGA %.1f -> %.1f gal, PGV %.1f -> %.1f cm/s, PGD %.1f -> %.1f cm, "
              "Arias %.3f -> %.3f m/s\n",
              output.c_str(), v.passed ? "passed" : "NOT passed", how.c_str(), r.before.pga, after.pga,
              r.before.pgv, after.pgv, r.before.pgd, after.pgd, r.before.arias, after.arias);
  if (!r.warning.empty()) std::cerr << "fitwave-match: warning: " << r.warning << "\n";
  // Exit 0 only when the written file passes; otherwise OUT stays written and the status is 3.
  if (v.passed) return 0;
  // When match itself reported a pass, the failure is the one found on the read-back file;
  // otherwise match's own message explains it.
  std::cerr << "fitwave-match: " << output << " does not pass: "
            << (r.passed ? v.failure : r.message) << "\n";
  return 3;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-match", run, argc, argv); }
