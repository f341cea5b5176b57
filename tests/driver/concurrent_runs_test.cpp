// Whole runs at the same time in threads of one process, through the public
// API, each against what the console program gives for the same inputs (the
// reference runs in tests/golden): the same result files byte for byte, the
// same motion to the bit, and for a failing run the same status and diagnostic.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver/diagnostic.hpp"
#include "fitwave/fitwave.hpp"
#include "support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using fwtest::read_file;

struct reference_case {
  std::string name;
  int mode;
  int itmax;
  std::string wave_file;  // the result wave file the control file names
};

const reference_case cases[] = {
    {"mode0-itmax3", 0, 3, "wave_mode0.txt"},
    {"mode1-itmax2", 1, 2, "wave_mode1.txt"},
    {"mode2-record4000", 2, 3, "wave_mode2.txt"},
    {"missing-target", 0, 3, "w.txt"},  // fails: the target table is empty
};

std::string case_dir(const std::string& name) { return std::string(GOLDEN_DIR) + "/" + name; }

// The first line of the reference diagnostic with the run's directory put in.
std::string reference_diagnostic(const std::string& name, const std::string& dir) {
  std::string d = read_file(case_dir(name) + "/diagnostic.txt");
  d = d.substr(0, d.find('\n'));
  d.replace(d.find("$DIR"), 4, dir);
  return "fitwave: " + d;
}

struct outcome {
  int status = 0;
  std::string diagnostic;
  bool generated = false;
  fitwave::motion motion;
};

TEST(ConcurrentRuns, EachRunInItsThreadGivesTheConsoleProgramsResult) {
  fwtest::scratch_dir scratch;
  const fs::path root = fs::canonical(scratch.path());
  const std::size_t n = std::size(cases);
  std::vector<std::string> dirs(n);
  for (std::size_t i = 0; i < n; ++i) {
    dirs[i] = (root / cases[i].name).string();
    fs::create_directory(dirs[i]);
    for (const auto& f : fs::directory_iterator(case_dir(cases[i].name) + "/input"))
      fs::copy_file(f.path(), dirs[i] + "/" + f.path().filename().string());
  }

  // Every directory run and every in-memory generation at once.
  std::vector<outcome> runs(n), generated(n);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < n; ++i) {
    threads.emplace_back([&, i] {
      try {
        fitwave::run_directory(dirs[i]);
      } catch (const fitwave::error& e) {
        runs[i].status = e.status();
        runs[i].diagnostic = fw::console_diagnostic(e);
      }
    });
    threads.emplace_back([&, i] {
      try {
        const std::string in = case_dir(cases[i].name) + "/input/";
        fitwave::generate_options o;
        o.mode = cases[i].mode;
        o.itmax = cases[i].itmax;
        if (o.mode == 2) o.record = fitwave::read_wave(in + "record.txt");
        generated[i].motion = fitwave::generate(fitwave::read_target(in + "target_spectrum.txt"), o).wave;
        generated[i].generated = true;
      } catch (const fitwave::error& e) {
        generated[i].status = e.status();
        generated[i].diagnostic = e.what();
      }
    });
  }
  for (auto& t : threads) t.join();

  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string ref = case_dir(cases[i].name);
    const int status = std::stoi(read_file(ref + "/exit_status"));
    EXPECT_EQ(runs[i].status, status);
    if (status != 0) {
      EXPECT_EQ(runs[i].diagnostic, reference_diagnostic(cases[i].name, dirs[i]));
      continue;
    }
    for (const auto& f : fs::directory_iterator(ref + "/expected"))
      EXPECT_EQ(read_file(dirs[i] + "/" + f.path().filename().string()), read_file(f.path().string()))
          << f.path().filename();
    // The generated motion, written in the wave-file layout, is the console's wave file.
    ASSERT_TRUE(generated[i].generated) << generated[i].diagnostic;
    const std::string written = dirs[i] + "/api_" + cases[i].wave_file;
    fitwave::write_wave(written, generated[i].motion);
    EXPECT_EQ(read_file(written), read_file(ref + "/expected/" + cases[i].wave_file));
  }
}

// The in-memory generation refuses what the console program refuses, with
// status 1.
TEST(Generate, RefusesWhatTheConsoleProgramRefuses) {
  fitwave::target_spectrum t{"t", {0.1, 1.0}, {500.0, 100.0}};
  struct {
    const char* what;
    int mode;
    std::optional<fitwave::motion> record;
    const char* message;
  } refusals[] = {
      {"mode 3", 3, {}, "mode = 3 is not a phase mode"},
      {"mode 2 without a record", 2, {}, "give the record"},
      {"dt zero", 2, fitwave::motion{0.0, {1.0, 2.0}}, "dt must be greater than 0"},
  };
  for (const auto& r : refusals) {
    fitwave::generate_options options;
    options.mode = r.mode;
    options.record = r.record;
    try {
      fitwave::generate(t, options);
      ADD_FAILURE() << r.what;
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), 1) << r.what;
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
    }
  }
}

// Seeds: the default one is fitwave's own motion; others give other motions,
// the same for the same seed.
TEST(Generate, SeedsGiveTheirOwnReproducibleMotions) {
  const fitwave::target_spectrum t =
      fitwave::read_target(case_dir("mode0-itmax3") + "/input/target_spectrum.txt");
  auto motion_of = [&](std::uint64_t seed) {
    fitwave::generate_options o;
    o.itmax = 1;
    o.seed = seed;
    o.threads = 1;
    return fitwave::generate(t, o).wave.acc;
  };
  const auto a = motion_of(7), b = motion_of(7), c = motion_of(8), d = motion_of(fitwave::default_seed);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
  EXPECT_EQ(a.size(), d.size());
}

}  // namespace
