// fitwave-import: converts an accelerogram into fitwave's recorded wave file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "common/cli.hpp"
#include "common/file_kinds.hpp"
#include "common/library.hpp"

namespace {

const char* const help_text = R"help(usage: fitwave-import [options] INPUT

Converts an accelerogram into the recorded wave file that fitwave reads for
real-earthquake phases (idphs 2): the number of samples, the sampling interval
in s, then the samples in gal, one per line. The file is checked in full before
anything is written; a bad or truncated file is refused with the line at fault:
values that run out before the count its header states, or a last value cut
short (shorter than the width or the digits of the values before it, or at the
end of a file without a final line end when nothing shows it whole).

Formats (recognised from the header unless --format is given):
  at2     PEER NGA .AT2: "NPTS=  3000, DT=   .0100 SEC" or
          "4164    0.0100    NPTS, DT" on line 4, values in g
  knet    K-NET / KiK-net ASCII: "Sampling Freq(Hz)", "Scale Factor
          7845(gal)/8223790" and the other header lines up to "Memo.", then
          integer counts; converted to gal and the mean removed
  text    plain text: values separated by blanks, tabs or commas, any number to
          a line (needs --dt and --unit)

Options:
  -o FILE, --output FILE  the wave file to write (default recorded_wave.txt); a
                          file there that is not a wave file is not replaced
  --force                 replace the output file whatever it holds
  --format F              at2, knet or text
  --dt S                  text: sampling interval, in s
  --unit U                text: unit of the values: g, gal (cm/s2) or m/s2
  --skip N                text: header lines to skip at the start (default 0)
  --comment CHARS         text: lines starting with one of these characters are
                          skipped anywhere in the file (default "#")
  --count N               text: take the first N samples and ignore the rest
                          (for a last line padded with values that are not
                          samples); without it, a count stated in the header
                          ("1559 points") is held against the values read
  --column K              text: take only column K (1 = first) of each line, as
                          in a "time acceleration" table
  -h, --help              this text

Example (the bundled El Centro record, 8 values a line, one padding value):
  fitwave-import --dt 0.02 --unit g --count 1559 examples/elcentro_ns_1940.dat -o elcentro_wave.txt
)help";

constexpr int fitted_samples = 8192;  // fitwave's transform length for recorded phases

int run(int argc, char** argv) {
  fwt::arg_walker args(argc, argv);
  std::string input, output = "recorded_wave.txt", format;
  fwt::text_options text;
  bool text_only_given = false, have_dt = false, have_unit = false, force = false;
  std::string text_option_seen;
  while (args.next()) {
    if (args.is("-h") || args.is("--help")) {
      std::fputs(help_text, stdout);
      return 0;
    } else if (args.is("-o") || args.is("--output")) {
      output = args.value();
    } else if (args.is("--force")) {
      args.no_value();
      force = true;
    } else if (args.is("--format")) {
      format = args.value();
      if (format != "at2" && format != "knet" && format != "text")
        throw fwt::usage_error("unknown format '" + format + "': at2, knet or text");
    } else if (args.is("--dt") || args.is("--unit") || args.is("--skip") || args.is("--comment") ||
               args.is("--count") || args.is("--column")) {
      text_only_given = true;
      text_option_seen = args.current();
      if (args.is("--dt")) {
        text.dt = args.number();
        have_dt = true;
        if (!(text.dt > 0.0)) throw fwt::usage_error("--dt must be greater than 0 s");
      } else if (args.is("--unit")) {
        std::string u = args.value();
        if (!fwt::parse_unit(u, text.unit))
          throw fwt::usage_error("unknown unit '" + u + "': g, gal or m/s2");
        have_unit = true;
      } else if (args.is("--skip")) {
        text.skip = args.integer();
        if (text.skip < 0) throw fwt::usage_error("--skip must not be negative");
      } else if (args.is("--comment")) {
        text.comment = args.value();
      } else if (args.is("--count")) {
        text.count = args.integer();
        if (text.count < 1) throw fwt::usage_error("--count must be at least 1");
      } else {
        text.column = args.integer();
        if (text.column < 1) throw fwt::usage_error("--column must be at least 1");
      }
    } else if (args.is_option()) {
      throw fwt::usage_error("unknown option " + args.current() + " (see --help)");
    } else if (input.empty()) {
      input = args.current();
    } else {
      throw fwt::usage_error("unexpected argument '" + args.current() + "': one input file only");
    }
  }
  if (input.empty()) throw fwt::usage_error("no input file given (see --help)");
  {
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec))
      throw fwt::usage_error("the output " + output + " is the input file itself");
  }

  const fwt::text_lines file = fwt::read_text_lines(input);
  const std::vector<std::string>& lines = file.lines;
  fwt::record_format kind = fwt::detect_format(lines);
  if (format == "at2") kind = fwt::record_format::at2;
  if (format == "knet") kind = fwt::record_format::knet;
  if (format == "text") kind = fwt::record_format::text;
  if (kind != fwt::record_format::text && text_only_given)
    throw fwt::usage_error(input + " is read as " + (kind == fwt::record_format::at2 ? "a PEER NGA" : "a K-NET") +
                           " record, which states its own interval and unit; " + text_option_seen +
                           " is for plain text (--format text)");
  if (kind == fwt::record_format::text && (!have_dt || !have_unit))
    throw fwt::usage_error(input + " is read as plain text, which needs --dt and --unit");

  fwt::accelerogram record;
  try {
    switch (kind) {
      case fwt::record_format::at2: record = fwt::read_at2(lines, file.last_line_ended); break;
      case fwt::record_format::knet: record = fwt::read_knet(lines, file.last_line_ended); break;
      case fwt::record_format::text: record = fwt::read_text(lines, text, file.last_line_ended); break;
    }
  } catch (const fitwave::error& e) {
    throw fwt::file_error(input + ", " + e.what() + "; nothing written");
  }
  if (record.gal.size() > 10000000)
    throw fwt::file_error(input + ": " + std::to_string(record.gal.size()) +
                          " samples exceed fitwave's capacity of 10000000; nothing written");

  fwt::check_overwrite(output, fwt::file_kind::wave_file, force);
  for (const std::string& w : record.warnings) std::cerr << "fitwave-import: warning: " << input << ", " << w << "\n";
  fwt::write_file_atomically(output, fwt::wave_file_text(record));

  std::size_t peak = 0;
  for (std::size_t k = 1; k < record.gal.size(); ++k)
    if (std::fabs(record.gal[k]) > std::fabs(record.gal[peak])) peak = k;
  const double n = static_cast<double>(record.gal.size());
  std::printf("%s: %s\n", input.c_str(), record.description.c_str());
  std::printf("%s: %zu samples at %g s (%.2f s), peak %.3f gal at %.3f s\n", output.c_str(),
              record.gal.size(), record.dt, n * record.dt, record.gal[peak],
              static_cast<double>(peak) * record.dt);
  if (record.gal.size() > fitted_samples)
    std::printf("note: fitwave fits the first %d samples of a recorded wave (%.2f s here)\n",
                fitted_samples, fitted_samples * record.dt);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fwt::run_command("fitwave-import", run, argc, argv); }
