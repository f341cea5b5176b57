// fitwave-match: shapes a motion until its exact spectrum passes the code
// checks against a target.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "common/cli.hpp"
#include "common/library.hpp"
#include "fitwave/fitwave.hpp"
#include "match/verdict.hpp"

namespace {

const char* const help_text = R"help(usage: fitwave-match START -o OUT [options]

Shapes the motion in the wave file START until its exact response spectrum (5 %
damping unless --damping) passes the checks of fitwave-report against the
target, and writes it to the wave file OUT. Wave files hold the sample count, dt in s, then the
samples in gal: fitwave's result wave file, or what fitwave-import writes.

The motion is resampled (band-limited) when its dt is above half the target's
shortest period, scaled by one constant when its spectrum lies off the target
as a whole (never so far up that a ratio passes 1.30), then shaped by tapered-cosine wavelets at the peaks of the
oscillators whose pseudo-acceleration lies outside a free band around the
target. After every update a line c0 + c1 t is taken off, so that the final
velocity and displacement are zero. It stops when every check passes with a
margin: ratios of spectrum to target from 0.95 to 1.25, at most 5 adjacent
periods below the target, mean ratio at least 1.

The checks (those of fitwave-report, over the target's range, on the exact
pseudo-acceleration at 100 log-spaced periods per decade): band, every ratio
within 0.90 to 1.30 with at most 9 adjacent periods below the target; floor, no
ratio below 0.90; mean, the mean spectrum at least the mean target. OUT must
also end at rest: |final velocity| <= 0.05 cm/s, |final displacement| <= 0.5 cm.
OUT is read back and checked as written.

Options:
  -o FILE, --output FILE  the wave file to write (required; not START or the target)
  --target FILE           the target table (default target_spectrum.txt)
  --damping P             damping ratio of the spectrum, in per cent (default 5)
  --per-decade N          periods per decade of the spectrum (default 100)
  --iterations N          most updates (default 30)
  --free-band LO,HI       ratios inside it get no wavelet (default 1.0,1.2)
  --margin M              stop when every ratio is within 0.90+M to 1.30-M
                          (default 0.05)
  --threads N             threads of the spectra (default 0: every core)
  --quiet                 no line per iteration
  -h, --help              this text

Exit status: 0 when OUT passes, 3 when OUT is written but does not pass, 2 for
a wrong command line, 1 (or the reader's status) for an input that cannot be
matched; then no file is written.

Example:
  fitwave-match wave.txt -o matched.txt --target target_spectrum.txt
)help";

// Refuses an output that is one of the inputs (the same file by device and
// inode, whatever the names).
void check_output(const std::string& output, const std::string& input, const char* what) {
  std::error_code ec;
  if (std::filesystem::equivalent(output, input, ec))
    throw fwt::usage_error("the output " + output + " is the " + what + " " + input + "; nothing written");
}

std::string ratios(const fitwave::match_iteration& s) {
  return fwt::format("ratios %.3f (%.4f s) to %.3f (%.4f s), %d adjacent below, mean %.3f", s.min_ratio,
                     s.min_period, s.max_ratio, s.max_period, s.longest_below, s.mean_ratio);
}

int run(int argc, char** argv) {
  fwt::arg_walker args(argc, argv);
  std::string start_path, output, target_path = "target_spectrum.txt";
  fitwave::match_options o;
  bool quiet = false;
  while (args.next()) {
    if (args.is("-h") || args.is("--help")) {
      std::fputs(help_text, stdout);
      return 0;
    } else if (args.is("-o") || args.is("--output")) {
      output = args.value();
    } else if (args.is("--target")) {
      target_path = args.value();
    } else if (args.is("--damping")) {
      const double p = args.number();
      if (!(p >= 0.0 && p < 100.0)) throw fwt::usage_error("--damping must be from 0 to below 100 %");
      o.damping = p / 100.0;
    } else if (args.is("--per-decade")) {
      o.per_decade = args.integer();
      if (o.per_decade < 1 || o.per_decade > 10000) throw fwt::usage_error("--per-decade must be from 1 to 10000");
    } else if (args.is("--iterations")) {
      o.max_iterations = args.integer();
      if (o.max_iterations < 0) throw fwt::usage_error("--iterations must not be negative");
    } else if (args.is("--free-band")) {
      const auto [lo, hi] = args.number_pair();
      o.free_low = lo;
      o.free_high = hi;
    } else if (args.is("--margin")) {
      o.margin = args.number();
      if (!(o.margin >= 0.0 && o.margin < 0.2)) throw fwt::usage_error("--margin must be from 0 to below 0.2");
    } else if (args.is("--threads")) {
      o.threads = args.integer();
      if (o.threads < 0) throw fwt::usage_error("--threads must not be negative");
    } else if (args.is("--quiet")) {
      args.no_value();
      quiet = true;
    } else if (args.is_option()) {
      throw fwt::usage_error("unknown option " + args.current() + " (see --help)");
    } else if (start_path.empty()) {
      start_path = args.current();
    } else {
      throw fwt::usage_error("unexpected argument '" + args.current() + "': one START file only");
    }
  }
  if (start_path.empty()) throw fwt::usage_error("no START wave file given (see --help)");
  if (output.empty()) throw fwt::usage_error("no output given: -o OUT names the wave file to write");
  if (!(o.free_low > 0.0 && o.free_low < o.free_high))
    throw fwt::usage_error("--free-band needs 0 < LO < HI");
  check_output(output, start_path, "START file");
  check_output(output, target_path, "target table");

  const fitwave::motion start = fitwave::read_wave(start_path);
  const fitwave::target_spectrum target = fitwave::read_target(target_path);
  if (std::optional<std::string> w = fwt::target_unit_warning(target_path, target.sa))
    std::cerr << "fitwave-match: warning: " << *w << "\n";

  if (!quiet)
    o.on_iteration = [](const fitwave::match_iteration& s) {
      if (s.iteration == 0)
        std::printf("start x%-6.3f %s\n", s.scale, ratios(s).c_str());
      else
        std::printf("iteration %2d  %s; %d wavelets, step %g\n", s.iteration, ratios(s).c_str(), s.wavelets, s.step);
      std::fflush(stdout);
    };
  const fitwave::match_result r = fitwave::match(start, target, o);

  fitwave::write_wave(output, r.wave, true);
  // The file as written, read back and checked: the samples are rounded to
  // the layout's 0.001 gal.
  const fitwave::motion written = fitwave::read_wave(output);
  const fw::verdict v = fw::judge_written(r.period, r.target, r.psa, target.period.front(), target.period.back(),
                                          o.damping, r.wave, written, o.threads);
  const fitwave::motion_measures after = fitwave::measure_motion(written.acc, written.dt);

  std::string how = fwt::format("%d iteration%s, scale %.3f", r.iterations, r.iterations == 1 ? "" : "s",
                                r.scale_factor);
  if (r.upsampling > 1) how += fwt::format(", resampled %dx to dt %g s", r.upsampling, written.dt);
  std::printf("%s: %s after %s; PGA %.1f -> %.1f gal, PGV %.1f -> %.1f cm/s, PGD %.1f -> %.1f cm, "
              "Arias %.3f -> %.3f m/s\n",
              output.c_str(), v.passed ? "passed" : "NOT passed", how.c_str(), r.before.pga, after.pga,
              r.before.pgv, after.pgv, r.before.pgd, after.pgd, r.before.arias, after.arias);
  if (v.passed) return 0;
  std::cerr << "fitwave-match: " << output << " does not pass: "
            << (r.passed ? v.failure : r.message) << "\n";
  return 3;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-match", run, argc, argv); }
