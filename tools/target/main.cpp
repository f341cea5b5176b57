// fitwave-target: writes a code design spectrum as fitwave's target table.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "common/cli.hpp"
#include "common/file_kinds.hpp"
#include "common/library.hpp"

namespace {

const char* const help_text = R"help(usage: fitwave-target CODE [options]

Writes a target spectrum table for fitwave: a title line, then rows
"period Sa" in increasing period, period in s and Sa in gal (1 g = 980.665 gal).
The periods are spaced evenly in log T from --tmin to --tmax, with every corner
period of the code spectrum added.

CODE is one of:
  asce7   ASCE 7-16 section 11.4.6 design response spectrum, 5 % damping
            --sds G       design spectral acceleration at short periods SDS, in g
                          (at most 3 g: a larger value was given in gal or m/s2)
            --sd1 G       design spectral acceleration at 1 s SD1, in g
                          (at most 3 g)
            --tl S        long-period transition period TL, in s (not below TS = SD1/SDS)
            --mce         the MCE_R spectrum instead: 1.5 times the design spectrum
  ec8     EN 1998-1 section 3.2.2.2 horizontal elastic response spectrum,
          with the recommended S, TB, TC, TD of Tables 3.2 and 3.3
            --ag G        design ground acceleration on type A ground ag, in g
                          (the reference value times the importance factor;
                          at most 3 g: a larger value was given in gal or m/s2)
            --type N      spectrum type 1 or 2 (default 1)
            --ground X    ground type A, B, C, D or E
            --damping P   viscous damping ratio xi, in per cent (default 5;
                          0.5 to 30: 0.05 is a fraction, not per cent);
                          eta = sqrt(10/(5+xi)), not below 0.55. fitwave fits
                          5 %-damped spectra: keep 5 for a fitwave target.
          Beyond 4 s the TD branch Sa ~ 1/T^2 is continued.
  japan   Japanese building code spectrum at the engineering bedrock, 5 % damping
            --level N     1 or 2 (default 2); level 2 is 320 + 3000 T gal below
                          0.16 s, 800 gal up to 0.64 s, 512/T gal beyond; level 1
                          is one fifth of level 2
            --zone Z      seismic zone factor Z (default 1.0)

Options for every code:
  -o FILE, --output FILE  the table to write (default target_spectrum.txt); a
                          file there that is not a target table (the control
                          file, a wave file) is not replaced
  --force                 replace the output file whatever it holds
  --tmin S                shortest period, in s (default 0.02)
  --tmax S                longest period, in s (default 10)
  --points N              log-spaced periods from tmin to tmax (default 50)
  --title TEXT            title line (default: the code and its parameters)
  -h, --help              this text

Example:
  fitwave-target asce7 --sds 1.0 --sd1 0.6 --tl 8
)help";

int run(int argc, char** argv) {
  fwt::arg_walker args(argc, argv);
  std::string code, output = "target_spectrum.txt", title;
  double tmin = 0.02, tmax = 10.0;
  int points = 50;
  fwt::asce7_params asce;
  fwt::ec8_params ec8;
  fwt::japan_params japan;
  bool have_sds = false, have_sd1 = false, have_tl = false, have_ag = false, have_ground = false;
  bool force = false;
  // Which code each code-specific option belongs to, to refuse a mix-up.
  auto owned_by = [&](const char* owner) {
    if (code != owner)
      throw fwt::usage_error("option " + args.current() + " belongs to the code " + owner +
                             (code.empty() ? std::string(", which must come first") : ", not to " + code));
  };
  while (args.next()) {
    if (args.is("-h") || args.is("--help")) {
      std::fputs(help_text, stdout);
      return 0;
    } else if (args.is("-o") || args.is("--output")) {
      output = args.value();
    } else if (args.is("--force")) {
      args.no_value();
      force = true;
    } else if (args.is("--tmin")) {
      tmin = args.number();
    } else if (args.is("--tmax")) {
      tmax = args.number();
    } else if (args.is("--points")) {
      points = args.integer();
    } else if (args.is("--title")) {
      title = args.value();
    } else if (args.is("--sds")) {
      owned_by("asce7");
      asce.sds = args.number();
      have_sds = true;
    } else if (args.is("--sd1")) {
      owned_by("asce7");
      asce.sd1 = args.number();
      have_sd1 = true;
    } else if (args.is("--tl")) {
      owned_by("asce7");
      asce.tl = args.number();
      have_tl = true;
    } else if (args.is("--mce")) {
      owned_by("asce7");
      args.no_value();
      asce.mce = true;
    } else if (args.is("--ag")) {
      owned_by("ec8");
      ec8.ag = args.number();
      have_ag = true;
    } else if (args.is("--type")) {
      owned_by("ec8");
      ec8.type = args.integer();
    } else if (args.is("--ground")) {
      owned_by("ec8");
      std::string g = args.value();
      if (g.size() != 1) throw fwt::usage_error("ground type '" + g + "' is not one of A, B, C, D, E");
      ec8.ground = g[0];
      have_ground = true;
    } else if (args.is("--damping")) {
      owned_by("ec8");
      ec8.damping = args.number();
    } else if (args.is("--level")) {
      owned_by("japan");
      japan.level = args.integer();
    } else if (args.is("--zone")) {
      owned_by("japan");
      japan.zone = args.number();
    } else if (args.is_option()) {
      throw fwt::usage_error("unknown option " + args.current() + " (see --help)");
    } else if (code.empty()) {
      code = args.current();
      if (code != "asce7" && code != "ec8" && code != "japan")
        throw fwt::usage_error("unknown code '" + code + "': asce7, ec8 or japan (see --help)");
    } else {
      throw fwt::usage_error("unexpected argument '" + args.current() + "'");
    }
  }
  if (code.empty()) throw fwt::usage_error("no code given: asce7, ec8 or japan (see --help)");

  fwt::code_spectrum spectrum;
  try {
    if (code == "asce7") {
      if (!have_sds || !have_sd1 || !have_tl)
        throw fwt::usage_error("asce7 needs --sds, --sd1 and --tl");
      spectrum = fwt::asce7_spectrum(asce);
    } else if (code == "ec8") {
      if (!have_ag || !have_ground) throw fwt::usage_error("ec8 needs --ag and --ground");
      spectrum = fwt::ec8_spectrum(ec8);
    } else {
      spectrum = fwt::japan_spectrum(japan);
    }
    if (!title.empty()) spectrum.title = title;
    std::vector<double> periods = fwt::table_periods(tmin, tmax, points, spectrum.corners);
    fwt::check_overwrite(output, fwt::file_kind::target_table, force);
    fwt::write_file_atomically(output, fwt::target_table_text(spectrum, periods));
    double peak = 0.0;
    for (double t : periods) peak = std::max(peak, spectrum.sa(t));
    std::printf("%s: %zu rows from %.4f s to %.4f s, largest Sa %.3f gal\n", output.c_str(),
                periods.size(), periods.front(), periods.back(), peak);
  } catch (const std::invalid_argument& e) {
    throw fwt::usage_error(e.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-target", run, argc, argv); }
