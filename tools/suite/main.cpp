// fitwave-suite: a suite of matched motions for one target, in the formats
// analysis programs read.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/cli.hpp"
#include "common/library.hpp"
#include "suite/motion_formats.hpp"
#include "suite/plot.hpp"
#include "suite/progress.hpp"
#include "suite/records.hpp"
#include "suite/suite_files.hpp"

namespace fs = std::filesystem;

namespace {

// The description shown by --help. It also promises files that do not depend on --jobs, which the
// per-member writing in run has to keep.
const char* const about = R"text(Makes a suite of motions for one target spectrum: each motion is generated as
fitwave generates it from random phases, or is a record itself (whole, at its
own dt), and is then matched as fitwave-match matches it, so that its exact
response spectrum (5 % damping unless --damping) passes the checks of
fitwave-report. The motions run
side by side on --jobs threads; every file is the same to the byte for any
number of jobs.

Checks (on the exact spectrum at 100 periods per decade over the target's range):
  each motion       band 90-130 % with at most 9 adjacent points below, floor
                    90 %, mean ratio at least 1 (fitwave-report's defaults)
  the suite mean    not below F times the target at any period of the range
                    (--mean-factor)
  correlation       the largest Pearson correlation of two motions is
                    reported, with a warning above 0.3

Output, into DIR (created if missing; refused if it holds files, unless --force):
  motion_01.wave.txt  fitwave's wave file (count, dt exactly, samples in gal)
  motion_01.AT2       PEER NGA format (NPTS=, DT= header), in g
  motion_01.csv       time in s, acceleration in gal, with a header row
  motion_01.g.txt     one value a line, in g, for an OpenSees timeSeries Path
  manifest.csv        one row per motion: files, seed or record, dt, count,
                      PGA, PGV, PGD, Arias intensity, D5-75, D5-95, scale
                      factor, iterations, each check, passed or FAILED
  suite.txt           the checks, the motions, the correlations, the spectra
  suite.png, .svg     every motion's spectrum, the mean, mean +- one standard
                      deviation, the target with its band, the checks
Every file gives dt as the decimal the motion was made at (0.01, not the
single-precision 0.009999999776482582), and sample k at k dt: the first
sample is at 0 s.)text";

// Shown below the options in --help. run returns 0, 1 or 3 itself; refusals reach the caller as
// thrown errors.
const char* const footer = R"text(Exit status: 0 when every motion and the suite mean pass; 1 when a motion or
the suite mean fails (the failed motions are listed, the others are kept) or
the input is refused before any work (nothing is written then); 2 for a wrong
command line; 3 when only the plots could not be drawn.

Example (an ASCE 7-16 suite of 11 motions):
  fitwave-target asce7 --sds 1.0 --sd1 0.6 --tl 8
  fitwave-suite -n 11 -o suite
)text";

// What the command line asks for; the plan's fields are bound to their
// options, its target and records are read afterwards.
struct options {
  std::string target = "target_spectrum.txt";
  std::string dir;
  std::vector<std::string> records;
  // 0 can only mean that -j was not given, because check refuses any given value below 1;
  // fitwave::suite receives it as it is.
  int jobs = 0;  // 0: one per core
  bool force = false;
  bool no_plot = false;
  fitwave::suite_plan plan;
};

// Parses the whole text as an unsigned 64-bit number with from_chars. It refuses an empty text, a
// sign, any trailing character (for example "12x", where parsing stops at x) and a value past the
// 64-bit range, which from_chars reports as an error code.
std::uint64_t parse_seed(const std::string& text) {
  std::uint64_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw fwt::usage_error("--seed: '" + text + "' is not a whole number from 0 to 18446744073709551615");
  return v;
}

// The options, each bound to its field; the suite's defaults are the plan's.
void build(CLI::App& app, options& o) {
  fwt::describe(app,
                "usage: fitwave-suite [--target FILE] -n N -o DIR [options]\n"
                "       fitwave-suite [--target FILE] -o DIR --records FILE... [options]",
                about, footer);
  fitwave::suite_plan& p = o.plan;
  const std::string motions = "Motions";
  app.add_option("--target", o.target, "the target table")->type_name("FILE")->group(motions);
  // An empty default_str keeps --help from showing a count; check and run tell a given -n apart by
  // its occurrence count, not by its value.
  fwt::add_count(app, "-n", p.count,
                 "number of motions from random phases (ASCE 7-16\nasks for at least 11, EN 1998-1 for 3, "
                 "or 7 to use\nmean responses)")
      ->default_str("")->group(motions);
  fwt::add_count(app, "--mode", p.mode, "0: 60 s motions, 1: 120 s motions")->type_name("M")->group(motions);
  fwt::add_number(app, "--length", p.duration.length,
                  "random phases: the motions' length, in s (10 to\n1000; default the mode's 60 or 120 s)")
      ->type_name("S")->group(motions);
  fwt::add_number(app, "--strong-duration", p.duration.strong_duration,
                  "random phases: the envelope's level part, in s\n(default a third of a mode 0 length, a "
                  "quarter of\na mode 1 length)")
      ->type_name("S")->group(motions);
  fwt::add_number(app, "--d5-95", p.duration.d5_95,
                  "random phases: the significant duration D5-95 to\naim at, in s, instead of --strong-duration")
      ->type_name("S")->group(motions);
  // Parsed through parse_seed in a callback rather than bound as a number, so the whole unsigned
  // 64-bit range is accepted and bad text gets the command's own message.
  app.add_option_function<std::string>(
         "--seed", [&p](const std::string& text) { p.first_seed = parse_seed(text); },
         "seed of the first motion (1 is fitwave's own motion\nbefore matching); motion i has seed S+i-1")
      ->type_name("S")
      ->default_str(std::to_string(p.first_seed))
      ->group(motions);
  // TakeAll gathers every value given, including values from repeated --records.
  app.add_option("--records", o.records,
                 "one motion per record, the record itself matched,\nwhole and at its own dt: PEER NGA .AT2, "
                 "K-NET/KiK-net,\nor a wave file (count, dt in s, samples in gal;\nfitwave-import converts other "
                 "text)")
      ->type_name("FILE...")
      ->default_str("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(motions);
  app.add_flag("--record-phases", p.record_phases,
               "with --records: generate each motion from its record's\nphases as fitwave does (mode 2), "
               "from the record's\nfirst 8192 samples at most; a record cut is warned of")
      ->group(motions);
  fwt::add_count(app, "--itmax", p.itmax, "fitting passes of the generation")->group(motions);
  fwt::add_count(app, "--max-iterations", p.matching.max_iterations,
                 "matching updates at most; a motion that does not\npass by then is listed as failed")
      ->group(motions);
  fwt::add_damping_percent(app, "--damping", p.matching.damping,
                           "damping ratio of the spectra matched and checked,\nin per cent (0.5 to 30)")
      ->group(motions);
  fwt::add_count(app, "-j,--jobs", o.jobs, "threads (default: one per core)")->type_name("J")->default_str("")
      ->group(motions);

  const std::string checks = "Checks";
  fwt::add_number(app, "--mean-factor", p.mean_factor, "the suite mean is not below F times the target")
      ->type_name("F")->group(checks);
  fwt::add_number(app, "--t1", p.t1,
                  "fundamental period, in s: the suite mean and the\nfloor are checked from 0.2 T to 2 T, the "
                  "mean\nratio to 1.5 T")
      ->type_name("T")->group(checks);

  const std::string output = "Output and other";
  app.add_option("-o,--output", o.dir, "the directory to write into")->type_name("DIR")->group(output);
  app.add_flag("--force", o.force, "write into a DIR that already holds files")->group(output);
  app.add_flag("--no-plot", o.no_plot, "no suite.png, suite.svg")->group(output);
}

// The values each option allows, and the options that go together.
void check(const CLI::App& app, const options& o) {
  const fitwave::suite_plan& p = o.plan;
  // Counts how often the option appears on the command line, so a value equal to the default still
  // counts as given.
  const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
  // The count is tested only when -n was given, because a suite of records takes its count from
  // the records later in run.
  if (given("-n") && p.count < 1)
    throw fwt::usage_error("-n " + std::to_string(p.count) + ": a suite needs at least 1 motion");
  if (p.mode != 0 && p.mode != 1)
    throw fwt::usage_error("--mode is 0 (60 s) or 1 (120 s), not " + std::to_string(p.mode) +
                           "; the phases of records come with --records");
  if (p.itmax < 1) throw fwt::usage_error("--itmax must be at least 1");
  if (p.matching.max_iterations < 0) throw fwt::usage_error("--max-iterations must not be negative");
  if (given("--jobs") && o.jobs < 1) throw fwt::usage_error("--jobs must be at least 1");
  // Written as a negated comparison, so a NaN value is refused as well.
  if (p.t1 && !(*p.t1 > 0.0)) throw fwt::usage_error("--t1 must be greater than 0 s");
  if (p.duration.strong_duration && p.duration.d5_95)
    throw fwt::usage_error("--strong-duration or --d5-95, not both: the level part is chosen for a D5-95");
  try {
    // mode is already 0 or 1 here; errors from the library's duration check come back as usage
    // errors with the library's text.
    fitwave::check_duration(p.duration, p.mode == 1 ? 1 : 0);
  } catch (const fitwave::error& e) {
    throw fwt::usage_error(e.what());
  }
  // Accepts F above 0 and up to 3; the negated form also refuses NaN.
  if (!(p.mean_factor > 0.0 && p.mean_factor <= 3.0))
    throw fwt::usage_error("--mean-factor is a fraction of the target from above 0 to 3 (1.0 for 100 %), not " +
                           fwt::format("%g", p.mean_factor));
  if (o.dir.empty()) throw fwt::usage_error("no output directory given: -o DIR (see --help)");
  // Two forms exist: -n alone makes motions from random phases, and --records makes one motion per
  // record, which refuses every option that only random phases use.
  if (o.records.empty()) {
    if (!given("-n")) throw fwt::usage_error("give the number of motions, -n N, or the records, --records FILE...");
    if (p.record_phases) throw fwt::usage_error("--record-phases takes the phases of records: give --records FILE...");
  } else {
    // An -n that is given must equal the number of records, for example -n 7 with 7 files.
    if (given("-n") && p.count != static_cast<int>(o.records.size()))
      throw fwt::usage_error("-n " + std::to_string(p.count) + " with " + std::to_string(o.records.size()) +
                             " records: a suite of records has one motion per record");
    if (given("--mode")) throw fwt::usage_error("--mode is for random phases; records keep their own (mode 2)");
    if (given("--seed")) throw fwt::usage_error("--seed is for random phases; records keep their own");
    for (const char* name : {"--length", "--strong-duration", "--d5-95"})
      if (given(name)) throw fwt::usage_error(std::string(name) + " is for random phases; records keep their own");
  }
}

// Refuses a DIR that is a file, or holds files without --force.
void check_directory(const options& o) {
  std::error_code ec;
  // With an error code, a path that cannot be examined is treated as not existing, and the later
  // directory creation reports the failure.
  const fs::file_status st = fs::status(o.dir, ec);
  if (!fs::exists(st)) return;
  if (!fs::is_directory(st)) throw fwt::file_error(o.dir + " exists and is not a directory; nothing written");
  // is_empty returns false when it fails, so a directory that cannot be read is refused as if it
  // held files unless --force is given.
  if (!o.force && !fs::is_empty(o.dir, ec))
    throw fwt::file_error(o.dir + " already holds files; give an empty or new directory, or --force to "
                          "write over the suite's files in it; nothing written");
}

// The suite's file names in DIR, none of which may be an input.
void check_inputs_kept(const options& o, int count) {
  // Every output name is compared with every input by fs::equivalent, which compares existing
  // files on disk. A pair where either file is missing only sets ec and does not match, so only
  // outputs already present, as under --force, can collide.
  std::vector<std::string> outputs = {"manifest.csv", "suite.txt", "suite.png", "suite.svg"};
  for (int i = 0; i < count; ++i)
    for (const std::string& f : fwt::motion_files(i, count)) outputs.push_back(f);
  std::vector<std::string> inputs = o.records;
  inputs.push_back(o.target);
  for (const std::string& name : outputs)
    for (const std::string& in : inputs) {
      std::error_code ec;
      if (fs::equivalent(fs::path(o.dir) / name, in, ec))
        throw fwt::file_error("the suite would write " + (fs::path(o.dir) / name).string() + ", which is the input " +
                              in + "; choose another directory; nothing written");
    }
}

// The plan's refusals, each with the file at fault: the target's first,
// then each record's against the target.
void check_plan(const fitwave::suite_plan& plan, const std::string& target_path,
                const std::vector<fitwave::motion>& records, const std::vector<std::string>& paths) {
  try {
    // The plan has no records yet at this point in run, so this call checks the target alone; its
    // errors name the target file.
    fitwave::suite_periods(plan);
  } catch (const fitwave::error& e) {
    throw fwt::file_error(target_path + ": " + e.what() + "; nothing written");
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Each record is checked in a copy of the plan that holds only that record, so a refusal can
    // name its file. An error that has no record place is rethrown unchanged.
    fitwave::suite_plan one = plan;
    one.records = {records[i]};
    try {
      fitwave::suite_periods(one);
    } catch (const fitwave::error& e) {
      if (!e.place().record) throw;
      throw fwt::file_error(paths[i] + " " + e.detail() + "; nothing written");
    }
  }
}

std::string in_dir(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

// The member's 0-based index and the suite size go to write_motion_files, together with the source
// and title shown in its files.
void write_member(const std::string& dir, const fitwave::suite_member& m, int count, const std::string& source,
                  const std::string& title) {
  fwt::write_motion_files(dir, m.wave, {m.index, count, source, title});
}

int run(int argc, char** argv) {
  CLI::App app;
  options o;
  build(app, o);
  // A false result means the command line was fully handled, for example by --help, and the
  // command ends with 0.
  if (!fwt::parse_command_line(app, argc, argv, " (records follow --records)")) return 0;
  check(app, o);

  // Everything that can be refused is refused here, before any work and
  // before anything is written.
  check_directory(o);
  fitwave::suite_plan& plan = o.plan;
  try {
    // Errors reading the target become file errors that say nothing was written, which is true
    // because the directory is created only later.
    plan.target = fitwave::read_target(o.target);
  } catch (const fitwave::error& e) {
    throw fwt::file_error(std::string(e.what()) + "; nothing written");
  }
  if (std::optional<std::string> w = fwt::target_unit_warning(o.target, plan.target.sa))
    std::cerr << "fitwave-suite: warning: " << *w << "\n";
  std::vector<fitwave::motion> records;
  // Every record is read before anything is created, so a bad record leaves no files behind.
  for (const std::string& path : o.records) records.push_back(fwt::read_record(path));
  // The record count replaces the plan's count; check has already refused an -n that differs.
  if (!o.records.empty()) plan.count = static_cast<int>(o.records.size());
  // Seeds S to S+N-1 must fit in 64 bits. With N 11, S may be at most the maximum minus 10.
  // plan.count is at least 1 here, because check requires -n or records.
  if (o.records.empty() && plan.first_seed > UINT64_MAX - static_cast<std::uint64_t>(plan.count - 1))
    throw fwt::usage_error("--seed: seeds S to S+N-1 run past 18446744073709551615");
  check_plan(plan, o.target, records, o.records);
  plan.records = std::move(records);
  // This count names the files and is checked against the inputs, so it must be the one the suite
  // will use.
  const int count = fitwave::suite_size(plan);
  check_inputs_kept(o, count);
  std::error_code ec;
  // Created only after every refusal above, so a refused run writes nothing.
  fs::create_directories(o.dir, ec);
  if (ec) throw fwt::file_error("cannot create " + o.dir + ": " + ec.message());

  fwt::progress_line progress;
  fitwave::suite_result result;
  // finish is called on the normal path and on both error paths, including the rethrow of any
  // other exception, so the progress line is closed before any message follows.
  try {
    // Each motion's files are written by the thread that made it, while the
    // other motions are still being made.
    result = fitwave::suite(
        plan, o.jobs, [&progress](const fitwave::suite_progress& p) { progress.update(p); },
        [&](const fitwave::suite_member& m) {
          // The source is "seed N" for random phases, or the record's path by the member's index.
          const std::string source = o.records.empty() ? "seed " + std::to_string(m.seed)
                                                        : o.records[static_cast<std::size_t>(m.index)];
          // Only members that were made get files, so a member that was not made leaves none.
          if (m.made) write_member(o.dir, m, count, source, plan.target.title);
        });
  } catch (const fitwave::error& e) {
    progress.finish();
    throw fwt::file_error(e.what());
  } catch (...) {
    progress.finish();
    throw;
  }
  progress.finish();

  const fwt::suite_description d{o.target, o.records, plan, result};
  int made = 0, passed = 0;
  for (const fitwave::suite_member& m : result.members) {
    made += m.made ? 1 : 0;
    passed += m.passed ? 1 : 0;
  }
  // manifest.csv and suite.txt are written only after every member has finished, so they describe
  // the whole suite.
  fwt::write_file_atomically(in_dir(o.dir, "manifest.csv"), fwt::manifest_text(d));
  fwt::write_file_atomically(in_dir(o.dir, "suite.txt"), fwt::suite_text(d));

  // For example, 11 motions with 10 made and 9 passed print "11 motions, 9 passed, 1 not made".
  std::printf("%s: %d motion%s, %d passed%s\n", in_dir(o.dir, "manifest.csv").c_str(), count,
              count == 1 ? "" : "s", passed, made < count ? fwt::format(", %d not made", count - made).c_str() : "");
  const fitwave::spectrum_check& c = result.mean_check;
  std::printf("suite mean: %s, lowest %.3f of the target at %.4f s (%.4f to %.4f s)\n", c.pass ? "pass" : "FAIL",
              c.min_ratio, c.min_period, c.from, c.to);
  // A negative first index means no pair was compared; indices are printed from 1.
  if (result.max_pair_first >= 0)
    std::printf("largest correlation: %.3f (motions %d and %d)\n", result.max_correlation,
                result.max_pair_first + 1, result.max_pair_second + 1);
  if (result.max_correlation > fwt::correlation_limit)
    std::cerr << "fitwave-suite: warning: motions " << result.max_pair_first + 1 << " and "
              << result.max_pair_second + 1 << " correlate by " << fwt::format("%.3f", result.max_correlation)
              << ", above " << fwt::correlation_limit << "; a suite's motions should be nearly independent\n";
  // Member warnings and failures go to standard error, each tagged with the motion's number from 1
  // and its source.
  for (const fitwave::suite_member& m : result.members)
    for (const std::string& w : m.warnings)
      std::cerr << "fitwave-suite: warning: motion " << m.index + 1 << " (" << fwt::source_of(d, m.index)
                << "): " << w << "\n";
  for (const fitwave::suite_member& m : result.members)
    if (!m.passed)
      std::cerr << "fitwave-suite: motion " << m.index + 1 << " (" << fwt::source_of(d, m.index)
                << ") FAILED: " << m.failure << "\n";
  if (!c.pass) std::cerr << "fitwave-suite: the suite mean FAILED: " << c.failure << "\n";

  // A plot failure turns 0 into 3 but leaves 1 as it is, so a failed suite still reports 1.
  int status = result.passed ? 0 : 1;
  if (!o.no_plot) {
    if (fwt::draw_suite_plot(fwt::plot_data_json(d), in_dir(o.dir, "suite")) != 0) {
      std::cerr << "fitwave-suite: error: the plots were not drawn (the other files are written)\n";
      if (status == 0) status = 3;
    }
  }
  std::printf("%s%s\n", in_dir(o.dir, "suite.txt").c_str(),
              !o.no_plot && status != 3 ? (", " + in_dir(o.dir, "suite.png") + ", " + in_dir(o.dir, "suite.svg")).c_str() : "");
  return status;
}

}  // namespace

// run_command runs run under the program name and handles what run throws.
int main(int argc, char** argv) { return fwt::run_command("fitwave-suite", run, argc, argv); }
