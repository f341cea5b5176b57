// fitwave-import: converts an accelerogram into fitwave's recorded wave file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "common/cli.hpp"
#include "common/file_kinds.hpp"
#include "common/library.hpp"

namespace {

// Help text shown with the usage line and footer by fwt::describe; the format words it lists for
// --format are the keys of format_names, and the reader used for each is chosen in the switch in
// run.
const char* const about = R"text(Converts an accelerogram into the recorded wave file that fitwave reads for
real-earthquake phases (idphs 2): the number of samples, the sampling interval
in s, then the samples in gal, one per line. The file is checked in full before
anything is written; a bad or truncated file is refused with the line at fault:
values that run out before the count its header states, or a last value cut
short (shorter than the width or the digits of the values before it, or at the
end of a file without a final line end when nothing shows it whole).

Formats (recognised from the header unless --format is given):
  at2     PEER NGA .AT2: "NPTS=  3000, DT=   .0100 SEC" or
          "4164    0.0100    NPTS, DT" on line 4, values in the unit after
          "UNITS OF" on line 3 (G, CM/S/S)
  knet    K-NET / KiK-net ASCII: "Sampling Freq(Hz)", "Scale Factor
          7845(gal)/8223790" and the other header lines up to "Memo.", then
          integer counts; converted to gal and the mean removed
  esm     ESM / ITACA ASCII: "NDATA:", "SAMPLING_INTERVAL_S:" and "UNITS:"
          header lines, then the values
  cosmos  COSMOS V1/V2: integer and real headers (the interval in ms), then
          "N acceleration pts, ..., units=cm/sec2, Format=(8F10.5)"
  smc     USGS SMC: 11 text lines, integer and real headers, comments, then
          the values in cm/s/s (fields may run together)
  table   time table: header lines, then "time acceleration" rows on an even
          step (dt from the times); the unit named in the header
          ("Acceleration [g]"), else --unit
  text    plain text: values separated by blanks, tabs or commas, any number to
          a line (needs --dt and --unit))text";

const char* const footer = R"text(Example (the bundled El Centro record, 8 values a line, one padding value):
  fitwave-import --dt 0.02 --unit g --count 1559 examples/elcentro_ns_1940.dat -o elcentro_wave.txt
)text";

// Used only for the closing note in run: a longer record is still written whole, and the note
// gives the span fitwave fits, e.g. 8192 samples at dt 0.01 s is 81.92 s.
constexpr int fitted_samples = 8192;  // fitwave's transform length for recorded phases
// The group name does two jobs: it heads the plain-text options in the help, and check finds which
// of those options were given by comparing each option's group with it, so both follow any change
// to it.
const std::string text_group = "Plain text (--format text)";

// Filled by the option bindings in build during parsing; an empty format means the format is
// detected from the file's lines, and text gathers the plain-text settings that read_text
// receives.
struct command_line {
  std::string input;
  std::string output = "recorded_wave.txt";
  std::string format;
  bool force = false;
  fwt::text_options text;
};

// The options, each bound to its field; those of plain text in a group.
void build(CLI::App& app, command_line& c) {
  fwt::describe(app, "usage: fitwave-import [options] INPUT", about, footer);
  app.add_option("INPUT", c.input, "the accelerogram to convert")->type_name("");
  // The empty default string keeps a default value out of the help; whether --dt was given is
  // judged from the option's count, not from the field.
  fwt::add_number(app, "--dt", c.text.dt, "sampling interval, in s")->type_name("S")->default_str("")->group(text_group);
  app.add_option_function<std::string>(
         "--unit",
         [&c](const std::string& u) {
           // The unit is parsed as soon as the option is read, so a bad one is reported as a usage
           // error from inside parsing; the lambda holds c by reference, and c lives in run for
           // the whole parse.
           if (!fwt::parse_unit(u, c.text.unit)) throw fwt::usage_error("unknown unit '" + u + "': g, gal or m/s2");
         },
         "unit of the values: g, gal (cm/s2) or m/s2")
      ->type_name("U")->group(text_group);
  fwt::add_count(app, "--skip", c.text.skip, "header lines to skip at the start")->group(text_group);
  app.add_option("--comment", c.text.comment,
                 "lines starting with one of these characters are\nskipped anywhere in the file")
      ->type_name("CHARS")->group(text_group);
  // parse_count reads N with the label used in its errors; the lower bound of 1 is enforced later
  // in check, and only when the option was given.
  app.add_option_function<std::string>(
         "--count", [&c](const std::string& n) { c.text.count = fwt::parse_count(n, "option --count"); },
         "take the first N samples and ignore the rest (for a\nlast line padded with values that "
                 "are not\nsamples); without it, a count stated in the header\n(\"1559 points\") is held "
                 "against the values read")
      ->type_name("N")->group(text_group);
  fwt::add_count(app, "--column", c.text.column,
                 "take only column K (1 = first) of each line, as in\na \"time acceleration\" table")
      ->type_name("K")->default_str("")->group(text_group);
  app.add_option("-o,--output", c.output,
                 "the wave file to write; a file there that is not a\nwave file is not replaced")
      ->type_name("FILE");
  app.add_flag("--force", c.force, "replace the output file whatever it holds");
  app.add_option("--format", c.format, "at2, knet, esm, cosmos, smc, table or text")->type_name("F");
}

// Maps each --format word to its reader's format; the word table selects time_table. Looked up by
// an exact, case-sensitive match.
const std::pair<const char*, fwt::record_format> format_names[] = {
    {"at2", fwt::record_format::at2},       {"knet", fwt::record_format::knet},
    {"esm", fwt::record_format::esm},       {"cosmos", fwt::record_format::cosmos},
    {"smc", fwt::record_format::smc},       {"table", fwt::record_format::time_table},
    {"text", fwt::record_format::text}};

// Returns a pointer into format_names, or nullptr for an unknown name, which check turns into a
// usage error.
const fwt::record_format* format_named(const std::string& name) {
  for (const auto& [n, f] : format_names)
    if (name == n) return &f;
  return nullptr;
}

// The article is part of the title so that messages read "is read as a PEER NGA record"; text
// gives "a plain text".
const char* format_title(fwt::record_format f) {
  switch (f) {
    case fwt::record_format::at2: return "a PEER NGA";
    case fwt::record_format::knet: return "a K-NET";
    case fwt::record_format::esm: return "an ESM/ITACA";
    case fwt::record_format::cosmos: return "a COSMOS";
    case fwt::record_format::smc: return "a USGS SMC";
    case fwt::record_format::time_table: return "a time table";
    case fwt::record_format::text: break;
  }
  return "a plain text";
}

// The values each option allows; the plain-text options' group.
std::string check(const CLI::App& app, const command_line& c) {
  if (!c.format.empty() && !format_named(c.format))
    throw fwt::usage_error("unknown format '" + c.format + "': at2, knet, esm, cosmos, smc, table or text");
  std::string text_option_seen;
  // Each plain-text option given overwrites this, so when several were given the name kept is that
  // of the last one the loop meets; an empty result means none was given.
  for (const CLI::Option* o : app.get_options())
    if (o->get_group() == text_group && o->count() > 0) text_option_seen = o->get_name();
  // The negated comparison refuses a NaN interval as well as zero and negative ones.
  if (app.get_option("--dt")->count() > 0 && !(c.text.dt > 0.0))
    throw fwt::usage_error("--dt must be greater than 0 s");
  if (c.text.skip < 0) throw fwt::usage_error("--skip must not be negative");
  if (app.get_option("--count")->count() > 0 && c.text.count < 1)
    throw fwt::usage_error("--count must be at least 1");
  if (app.get_option("--column")->count() > 0 && c.text.column < 1)
    throw fwt::usage_error("--column must be at least 1");
  return text_option_seen;
}

int run(int argc, char** argv) {
  CLI::App app;
  command_line c;
  build(app, c);
  // When parse_command_line returns false, run ends with status 0 before any file is read.
  if (!fwt::parse_command_line(app, argc, argv, ": one input file only")) return 0;
  const std::string text_option_seen = check(app, c);
  const bool text_only_given = !text_option_seen.empty();
  const bool have_dt = app.get_option("--dt")->count() > 0, have_unit = app.get_option("--unit")->count() > 0;
  const std::string &input = c.input, &output = c.output;
  if (input.empty()) throw fwt::usage_error("no input file given (see --help)");
  {
    // The error_code overload makes equivalent return false instead of throwing when a path does
    // not exist, so a new output file passes this check.
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec))
      throw fwt::usage_error("the output " + output + " is the input file itself");
  }

  const fwt::text_lines file = fwt::read_text_lines(input);
  const std::vector<std::string>& lines = file.lines;
  fwt::record_format kind = fwt::detect_format(lines);
  // --format overrides detection; check has already refused unknown names, so this lookup is never
  // nullptr.
  if (!c.format.empty()) kind = *format_named(c.format);
  // A time table recognised from its rows takes --unit when its header names
  // none; other plain-text options read it as plain text, as they always did.
  const bool unit_alone = text_option_seen == "--unit" && !have_dt && app.get_option("--skip")->count() == 0 &&
                          app.get_option("--comment")->count() == 0 && app.get_option("--count")->count() == 0 &&
                          app.get_option("--column")->count() == 0;
  // Only a time table found by detection is demoted: with --dt 0.01 on such a file it is read as
  // plain text, while --format table with the same option reaches the error below.
  if (kind == fwt::record_format::time_table && c.format.empty() && text_only_given && !unit_alone)
    kind = fwt::record_format::text;
  // Each structured format states its own dt and unit, so plain-text options are refused for it;
  // the one exception is --unit on its own for a time table, whose header may name no unit.
  if (kind != fwt::record_format::text && text_only_given &&
      !(kind == fwt::record_format::time_table && unit_alone))
    throw fwt::usage_error(input + " is read as " + format_title(kind) +
                           " record, which states its own interval and unit; " + text_option_seen +
                           " is for plain text (--format text)");
  if (kind == fwt::record_format::text && (!have_dt || !have_unit))
    throw fwt::usage_error(input + " is read as plain text, which needs --dt and --unit");

  fwt::accelerogram record;
  try {
    switch (kind) {
      // Every reader is told whether the file's last line ended with a line end, to tell a whole
      // last value from one cut short.
      case fwt::record_format::at2: record = fwt::read_at2(lines, file.last_line_ended); break;
      case fwt::record_format::knet: record = fwt::read_knet(lines, file.last_line_ended); break;
      case fwt::record_format::esm: record = fwt::read_esm(lines, file.last_line_ended); break;
      case fwt::record_format::cosmos: record = fwt::read_cosmos(lines, file.last_line_ended); break;
      case fwt::record_format::smc: record = fwt::read_smc(lines, file.last_line_ended); break;
      case fwt::record_format::time_table:
        // A null unit lets the time-table reader take the unit named in its header.
        record = fwt::read_time_table(lines, file.last_line_ended, have_unit ? &c.text.unit : nullptr);
        break;
      case fwt::record_format::text: record = fwt::read_text(lines, c.text, file.last_line_ended); break;
    }
  } catch (const fitwave::error& e) {
    // Reader errors are rewrapped with the input's name; the output has not been touched yet.
    throw fwt::file_error(input + ", " + e.what() + "; nothing written");
  }
  if (record.gal.size() > 10000000)
    throw fwt::file_error(input + ": " + std::to_string(record.gal.size()) +
                          " samples exceed fitwave's capacity of 10000000; nothing written");

  // The overwrite check comes only after the whole record is read and its size checked, so a
  // refused input never reaches the output; --force is passed on to allow replacing whatever is
  // there.
  fwt::check_overwrite(output, fwt::file_kind::wave_file, c.force);
  for (const std::string& w : record.warnings) std::cerr << "fitwave-import: warning: " << input << ", " << w << "\n";
  fwt::write_file_atomically(output, fwt::wave_file_text(record));

  // The peak is the first sample of largest magnitude, since a tie does not replace it; its time
  // is its index times dt, e.g. index 250 at dt 0.02 s is 5.000 s, and the duration printed is the
  // count times dt.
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

// run_command runs run under the tool's name; the usage_error and file_error thrown above are left
// to it.
int main(int argc, char** argv) { return fwt::run_command("fitwave-import", run, argc, argv); }
