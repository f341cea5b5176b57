/*
 * Tests the fitwave executable end to end. Each test or case opens a scratch_dir, writes
 * data_wave.txt and usually a target table copied from the golden mode0-itmax0 input, and runs the
 * program through the shell. It then checks the exit status, the console text and the files the
 * run writes. data_wave.txt lists, in order: title, phase choice, damping factor, iteration count
 * and wave file name, plus a record name when the phase choice is 2. count_lines and line_of let
 * checks address single rows of the CRLF-terminated outputs.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;

// status is the exit code, or -1 when the process did not exit normally; console is standard
// output and diagnostics standard error.
struct outcome {
  int status;
  std::string console, diagnostics;
};

// Runs fitwave in the current directory with the given standard input.
outcome run_fitwave(const std::string& stdin_text = "\n") {
  write_file(".stdin", stdin_text);
  // The executable path is single-quoted so a path with blanks survives the shell.
  std::string cmd = std::string("'") + FITWAVE_EXE + "' < .stdin > .console 2> .stderr";
  int raw = std::system(cmd.c_str());
  outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(".console"), read_file(".stderr")};
  // The capture files are removed so they do not remain beside the run's own output files.
  for (const char* f : {".stdin", ".console", ".stderr"}) std::filesystem::remove(f);
  return o;
}

std::string target_table() { return read_file(std::string(GOLDEN_DIR) + "/mode0-itmax0/input/target_spectrum.txt"); }

int count_lines(const std::string& text) {
  int n = 0;
  // Counts line feeds only, so a CRLF line counts once and a final line without a line feed is not
  // counted.
  for (char c : text) n += c == '\n';
  return n;
}

std::string line_of(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  // index is zero-based, and getline splits on '\n' only, so each returned line keeps its '\r';
  // that is why expected lines end in "\r".
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

// Builds a record as count, dt 0.01, then samples five per line; for example, ndata 7 puts samples
// 0 to 4 on the third line and 5 and 6 on the fourth.
std::string recorded_wave(int ndata) {
  std::ostringstream out;
  out << ndata << "\n0.01\n";
  for (int k = 0; k < ndata; ++k) out << 50.0 * std::sin(0.3 * k) * std::exp(-0.001 * k) << (k % 5 == 4 ? "\n" : " ");
  out << "\n";
  return out.str();
}

// 6000 rounds up to 8192, an exact power of two stays, and 0 gives 2, the smallest length.
TEST(Sizes, TransformLengthIsTheNextPowerOfTwo) {
  EXPECT_EQ(fw::transform_length(6000), 8192);
  EXPECT_EQ(fw::transform_length(12000), 16384);
  EXPECT_EQ(fw::transform_length(8192), 8192);
  EXPECT_EQ(fw::transform_length(0), 2);
  EXPECT_EQ(fw::transform_length(3), 4);
}

TEST(Run, ItmaxZeroOrNegativeRunsExactlyOnePass) {
  scratch_dir dir;
  write_file("target_spectrum.txt", target_table());
  std::string results[2];
  for (int i = 0; i < 2; ++i) {
    // Case 0 asks for itmax 0 and case 1 for -4; both must give the single-pass console and
    // byte-identical outputs.
    write_file("data_wave.txt", std::string("t\n0\n0.05\n") + (i ? "-4" : "0") + "\nw.txt\n");
    outcome o = run_fitwave();
    ASSERT_EQ(o.status, 0) << o.diagnostics;
    EXPECT_EQ(o.console,
              "iteration no.=         1\r\nmaximum acc. =     91.29\r\n >>>> Calculation is completed\r\n"
              " press any key to continue .... \r\n");
    results[i] = read_file("out_wave.txt") + read_file("out_spectrum.txt") + read_file("w.txt");
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(Run, DampingFactorChangesOnlyItsEchoLine) {
  scratch_dir dir;
  write_file("target_spectrum.txt", target_table());
  std::string results[2], echo[2];
  for (int i = 0; i < 2; ++i) {
    write_file("data_wave.txt", std::string("t\n0\n") + (i ? "0.30" : "0.05") + "\n2\nw.txt\n");
    ASSERT_EQ(run_fitwave().status, 0);
    results[i] = read_file("out_wave.txt") + read_file("out_spectrum.txt") + read_file("w.txt");
    echo[i] = read_file("out_data.txt");
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(line_of(echo[1], 2), "dampf  =  0.30      (damping factor)\r");
  // Replacing the first "0.05" must reproduce the whole second echo, which proves that no other
  // echo line changed.
  EXPECT_EQ(echo[0].replace(echo[0].find("0.05"), 4, "0.30"), echo[1]);
}

// A table that gives a zero target everywhere: zero motion, fit error 0, one pass.
TEST(Run, EmptyTargetConvergesInOnePassWithAZeroMotionAndAWarning) {
  scratch_dir dir;
  write_file("data_wave.txt", "t\n0\n0.05\n5\nw.txt\n");
  // A title with no rows yields a zero target.
  write_file("target_spectrum.txt", "title only\n");
  outcome o = run_fitwave();
  ASSERT_EQ(o.status, 0);
  // Four console lines: iteration, maximum acceleration, completion and the prompt.
  EXPECT_EQ(count_lines(o.console), 4);
  EXPECT_EQ(line_of(o.console, 1), "maximum acc. =      0.00\r");
  EXPECT_NE(o.diagnostics.find("fitwave: warning: the target table has no rows"), std::string::npos);
  const std::string wave = read_file("out_wave.txt");
  EXPECT_EQ(wave.find("nan"), std::string::npos);
  // Index 6000 is the 6000th data row after the header; it reads 60.00 s with zero motion.
  EXPECT_EQ(line_of(wave, 6000), "  60.00000          0.000       0.000\r");
}

TEST(Run, RecordedPhasesAlwaysUseAnEightThousandPointTransform) {
  struct {
    int ndata, rows;
    // rows is the expected sample count in the outputs; cut marks the case where the program must
    // warn that it trimmed the record.
    bool cut;
  } cases[] = {{3000, 3000, false}, {7000, 7000, false}, {9000, 8192, true}, {0, 0, false}};
  for (const auto& c : cases) {
    scratch_dir dir;
    write_file("target_spectrum.txt", target_table());
    write_file("data_wave.txt", "t\n2\n0.05\n1\nw.txt\nrec.txt\n");
    const std::string record = recorded_wave(c.ndata);
    // The zero-count case uses a hand-written record whose sample line is empty.
    write_file("rec.txt", c.ndata ? record : "0\n0.01\n\n");
    outcome o = run_fitwave();
    ASSERT_EQ(o.status, 0) << c.ndata << o.diagnostics;
    const std::string echo = read_file("out_data.txt");
    char count[32];
    std::snprintf(count, sizeof count, "ndata  =%6d\r", c.ndata);
    EXPECT_EQ(line_of(echo, 6), count) << c.ndata;  // the count as read
    EXPECT_EQ(line_of(echo, 10), "ndata  =  8192\r") << c.ndata;
    const std::string out_wave = read_file("out_wave.txt");
    EXPECT_EQ(count_lines(out_wave), 1 + c.rows) << c.ndata;
    EXPECT_EQ(line_of(out_wave, 0), "   time(s)       acc(gal)\r");
    const std::string wave = read_file("w.txt");
    // w.txt holds a count line, a dt line, then one sample per line, so 9000 samples give 2 + 8192
    // lines.
    EXPECT_EQ(count_lines(wave), 2 + c.rows) << c.ndata;
    char rows[32];
    std::snprintf(rows, sizeof rows, "%12d\r", c.rows);
    EXPECT_EQ(line_of(wave, 0), rows) << c.ndata;
    // The spectrum has a header plus 4096 rows whatever the record length.
    EXPECT_EQ(count_lines(read_file("out_spectrum.txt")), 1 + 4096) << c.ndata;
    EXPECT_EQ(o.diagnostics.find("only the first 8192 are fitted") != std::string::npos, c.cut) << c.ndata;
    EXPECT_EQ(read_file("rec.txt"), c.ndata ? record : "0\n0.01\n\n");
  }
}

TEST(Run, WaveFileOfOneRunIsTheRecordOfTheNext) {
  scratch_dir dir;
  write_file("target_spectrum.txt", target_table());
  write_file("data_wave.txt", "t\n0\n0.05\n1\nfirst.txt\n");
  ASSERT_EQ(run_fitwave().status, 0);
  write_file("data_wave.txt", "t\n2\n0.05\n1\nsecond.txt\nfirst.txt\n");
  outcome o = run_fitwave();
  ASSERT_EQ(o.status, 0) << o.diagnostics;
  // The first run writes 6000 samples, giving 6002 lines; the second run reads that file as its
  // record.
  EXPECT_EQ(count_lines(read_file("second.txt")), 6002);
}

// Options for scripts: help and version touch no file; --no-wait ends without
// the prompt; anything else is a usage error that touches no file.
TEST(Options, HelpVersionNoWaitAndUsageErrors) {
  struct {
    const char* args;
    int status;
    // runs marks a case that performs a fit; the others must leave the run directory empty.
    const char* console_start;  // what standard output starts with
    const char* stderr_start;
    bool runs;
  } cases[] = {
      {"--help", 0, "usage: fitwave", "", false},
      {"--version", 0, "fitwave ", "", false},
      {"--bogus", 2, "", "fitwave: error: unknown argument '--bogus'", false},
      {"--no-wait --help", 2, "", "fitwave: error: one option at most", false},
      {"--no-wait", 0, "iteration no.=         1\r\n", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    scratch_dir dir;
    // The program runs inside "run" and its captures go to the parent, so is_empty can show that
    // nothing was written.
    std::filesystem::create_directory("run");
    if (c.runs) {
      write_file("run/target_spectrum.txt", target_table());
      write_file("run/data_wave.txt", "t\n0\n0.05\n0\nw.txt\n");
    }
    // Standard input is closed: a run that waited would fail with error 39.
    const std::string cmd = std::string("cd run && '") + FITWAVE_EXE + "' " + c.args +
                            " <&- > ../console 2> ../stderr; echo $? > ../status";
    // The shell's status is that of the final echo, so the program's own exit code is read from
    // the status file.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string out = read_file("console"), err = read_file("stderr");
    EXPECT_EQ(std::stoi(read_file("status")), c.status) << err;
    // Compares only the prefix; an empty prefix always matches.
    EXPECT_EQ(out.substr(0, std::strlen(c.console_start)), c.console_start);
    EXPECT_EQ(err.substr(0, std::strlen(c.stderr_start)), c.stderr_start);
    if (c.runs) {
      EXPECT_EQ(out.find("press any key"), std::string::npos);
      EXPECT_EQ(count_lines(read_file("run/w.txt")), 6002);
    } else {
      EXPECT_TRUE(std::filesystem::is_empty("run")) << "a file was touched";
    }
  }
}

}  // namespace
