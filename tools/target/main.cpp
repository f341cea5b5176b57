// fitwave-target: writes a code design spectrum as fitwave's target table.
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "common/cli.hpp"
#include "common/file_kinds.hpp"
#include "common/library.hpp"

namespace {

// The --help text; it states the table layout that target_table_text writes.
const char* const about = R"text(Writes a target spectrum table for fitwave: a title line, then rows
"period Sa" in increasing period, period in s and Sa in gal (1 g = 980.665 gal).
The periods are spaced evenly in log T from --tmin to --tmax, with every corner
period of the code spectrum added.)text";

const char* const footer = R"text(ec8 takes the recommended S, TB, TC, TD of Tables 3.2 and 3.3; beyond 4 s its
TD branch Sa ~ 1/T^2 is continued.

Example:
  fitwave-target asce7 --sds 1.0 --sd1 0.6 --tl 8
)text";

// Both check() and the group-owner test use this list. Each code's option group is named with the
// code, then a colon.
const char* const codes[] = {"asce7", "ec8", "japan"};

// Every parsed option lands here. The defaults give 50 periods from 0.02 to 10 s, written to
// target_spectrum.txt.
struct command_line {
  std::string code;
  std::string output = "target_spectrum.txt";
  std::string title;
  double tmin = 0.02;  // [s]
  double tmax = 10.0;  // [s]
  int points = 50;
  bool force = false;
  fwt::asce7_params asce;
  fwt::ec8_params ec8;
  fwt::japan_params japan;
};

// The options, each bound to its field; those of one code in a group named
// by the code.
void build(CLI::App& app, command_line& c) {
  fwt::describe(app, "usage: fitwave-target CODE [options]", about, footer);
  app.add_option("CODE", c.code, "asce7, ec8 or japan")->type_name("");
  // check() takes the group text before the colon as the owning code, so this must begin with
  // "asce7:" exactly.
  const std::string asce7 = "asce7: ASCE 7-16 section 11.4.6 design response spectrum, 5 % damping";
  fwt::add_number(app, "--sds", c.asce.sds,
                  "design spectral acceleration at short periods SDS,\nin g (at most 3 g: a larger value "
                  "was given in\ngal or m/s2)")
      ->type_name("G")->default_str("")->group(asce7);
  fwt::add_number(app, "--sd1", c.asce.sd1, "design spectral acceleration at 1 s SD1, in g\n(at most 3 g)")
      ->type_name("G")->default_str("")->group(asce7);
  fwt::add_number(app, "--tl", c.asce.tl, "long-period transition period TL, in s (not\nbelow TS = SD1/SDS)")
      ->type_name("S")->default_str("")->group(asce7);
  app.add_flag("--mce", c.asce.mce, "the MCE_R spectrum instead: 1.5 times the design\nspectrum")->group(asce7);

  const std::string ec8 = "ec8: EN 1998-1 section 3.2.2.2 horizontal elastic response spectrum";
  fwt::add_number(app, "--ag", c.ec8.ag,
                  "design ground acceleration on type A ground ag, in\ng (the reference value times the "
                  "importance\nfactor; at most 3 g: a larger value was given in\ngal or m/s2)")
      ->type_name("G")->default_str("")->group(ec8);
  fwt::add_count(app, "--type", c.ec8.type, "spectrum type 1 or 2")->group(ec8);
  app.add_option_function<std::string>(
         "--ground",
         [&c](const std::string& g) {
           // Only the length is checked here; the character itself is stored as given.
           if (g.size() != 1) throw fwt::usage_error("ground type '" + g + "' is not one of A, B, C, D, E");
           c.ec8.ground = g[0];
         },
         "ground type A, B, C, D or E")
      ->type_name("X")->group(ec8);
  fwt::add_number(app, "--damping", c.ec8.damping,
                  "viscous damping ratio xi, in per cent (0.5 to 30:\n0.05 is a fraction, not per cent); "
                  "eta =\nsqrt(10/(5+xi)), not below 0.55. fitwave fits\n5 %-damped spectra: keep 5 for a "
                  "fitwave target.")
      ->type_name("P")->group(ec8);

  const std::string japan = "japan: Japanese building code spectrum at the engineering bedrock, 5 % damping";
  fwt::add_count(app, "--level", c.japan.level,
                 "1 or 2; level 2 is 320 + 3000 T gal below 0.16 s,\n800 gal up to 0.64 s, 512/T gal "
                 "beyond; level 1\nis one fifth of level 2")
      ->group(japan);
  fwt::add_number(app, "--zone", c.japan.zone, "seismic zone factor Z")->type_name("Z")->group(japan);

  // This group name has no colon and is not a code, so these options are never refused as another
  // code's.
  const std::string every_code = "Options for every code";
  app.add_option("-o,--output", c.output,
                 "the table to write; a file there that is not a target\ntable (the control file, a wave "
                 "file) is not replaced")
      ->type_name("FILE")
      ->group(every_code);
  app.add_flag("--force", c.force, "replace the output file whatever it holds")->group(every_code);
  fwt::add_number(app, "--tmin", c.tmin, "shortest period, in s")->type_name("S")->group(every_code);
  fwt::add_number(app, "--tmax", c.tmax, "longest period, in s")->type_name("S")->group(every_code);
  fwt::add_count(app, "--points", c.points, "log-spaced periods from tmin to tmax")->group(every_code);
  app.add_option("--title", c.title, "title line (default: the code and its parameters)")
      ->type_name("TEXT")
      ->group(every_code);
}

// The code named, with its own options only and every one it needs.
void check(const CLI::App& app, const command_line& c) {
  if (c.code.empty()) throw fwt::usage_error("no code given: asce7, ec8 or japan (see --help)");
  if (std::find(std::begin(codes), std::end(codes), c.code) == std::end(codes))
    throw fwt::usage_error("unknown code '" + c.code + "': asce7, ec8 or japan (see --help)");
  for (const CLI::Option* o : app.get_options()) {
    // The text before the first colon: "ec8: EN 1998-1 ..." gives "ec8". With no colon, find gives
    // npos and the whole name is kept.
    const std::string owner = o->get_group().substr(0, o->get_group().find(':'));
    // An option that was given and belongs to a different code is refused: "asce7 --ag 0.3"
    // reports that --ag belongs to ec8.
    if (o->count() > 0 && owner != c.code && std::find(std::begin(codes), std::end(codes), owner) != std::end(codes))
      throw fwt::usage_error("option " + o->get_name() + " belongs to the code " + owner + ", not to " + c.code);
  }
  // count() is how many times the option was given, so a default value does not count as given.
  const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
  // japan and the other ec8 options have no required options; their fields keep their defaults.
  if (c.code == "asce7" && !(given("--sds") && given("--sd1") && given("--tl")))
    throw fwt::usage_error("asce7 needs --sds, --sd1 and --tl");
  if (c.code == "ec8" && !(given("--ag") && given("--ground"))) throw fwt::usage_error("ec8 needs --ag and --ground");
}

// An --ag at or above this gets a warning that it may be in m/s2. The warning divides by
// gal_per_g/100 = 9.80665: 2.5 would be about 0.255 g.
constexpr double ag_slip_from = 1.5;  // [g]

int run(int argc, char** argv) {
  CLI::App app;
  command_line c;
  build(app, c);
  // A false return ends the run with status 0 without writing anything.
  if (!fwt::parse_command_line(app, argc, argv, "")) return 0;
  check(app, c);
  const std::string& code = c.code;
  const std::string& output = c.output;
  // Design ground accelerations stay below about 1 g; 1.5 to 3 "g" is most
  // likely a value in m/s2 (15 to 29 m/s2 would be refused as above 3 g).
  if (code == "ec8" && c.ec8.ag >= ag_slip_from)
    std::cerr << "fitwave-target: warning: --ag " << fwt::format("%g", c.ec8.ag) << " g is above "
              << fwt::format("%g", ag_slip_from) << " g, beyond design ground accelerations: if it was given in m/s2, "
              << "ag is " << fwt::format("%.4g", c.ec8.ag / (fitwave::gal_per_g / 100.0)) << " g (--ag takes g)\n";

  // A parameter the code refuses is a usage error: the spectrum throws it so.
  fwt::code_spectrum spectrum = code == "asce7" ? fwt::asce7_spectrum(c.asce)
                                : code == "ec8"   ? fwt::ec8_spectrum(c.ec8)
                                                  : fwt::japan_spectrum(c.japan);
  // The --title text replaces the code's own title line.
  if (!c.title.empty()) spectrum.title = c.title;
  // Log-spaced periods from tmin to tmax, with the spectrum's corner periods added, as the help
  // text states.
  std::vector<double> periods = fwt::table_periods(c.tmin, c.tmax, c.points, spectrum.corners);
  // This runs before the write, so a refused overwrite leaves the existing file as it was.
  fwt::check_overwrite(output, fwt::file_kind::target_table, c.force);
  fwt::write_file_atomically(output, fwt::target_table_text(spectrum, periods));
  // The peak is taken over the written periods only, so it matches the largest Sa in the table.
  double peak = 0.0;
  for (double t : periods) peak = std::max(peak, spectrum.sa(t));
  std::printf("%s: %zu rows from %.4f s to %.4f s, largest Sa %.3f gal\n", output.c_str(),
              periods.size(), periods.front(), periods.back(), peak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-target", run, argc, argv); }
