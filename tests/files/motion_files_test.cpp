// Wave files and target tables as library callers read and write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;

// dt comes back as the same double whatever it is; the samples to F12.3.
TEST(MotionFiles, ExactDtReadsBackToTheSameDouble) {
  scratch_dir dir;
  for (double dt : {0.01, static_cast<double>(0.01f), 1.0 / 300.0, 1e-5, 0.02}) {
    const fitwave::motion m{dt, {1.0, -2.5, 1234.5678}};
    fitwave::write_wave("w.txt", m, true);
    const fitwave::motion back = fitwave::read_wave("w.txt");
    EXPECT_EQ(back.dt, dt);
    EXPECT_EQ(back.acc, (std::vector<double>{1.0, -2.5, 1234.568}));
  }
  fitwave::write_wave("w.txt", {0.01, {1.0}});
  EXPECT_EQ(read_file("w.txt"), "           1\r\n       0.010\r\n       1.000\r\n");
}

// A bad file is refused with its name and line and the console program's status.
TEST(MotionFiles, BadFilesNameTheFileAndLine) {
  scratch_dir dir;
  struct {
    const char* what;
    const char* text;
    int status;
    const char* message;
  } cases[] = {
      {"word for a sample", "3\n0.01\n1 x 3\n", 59, "bad.txt, line 3: not a number"},
      {"samples run out", "3\n0.01\n1 2\n", 24, "bad.txt, line 3: the file ends before"},
      {"dt zero", "3\n0\n1 2 3\n", 1, "bad.txt, line 2: the sampling interval dt must be greater than 0 s"},
      {"negative count", "-3\n0.01\n", 1, "bad.txt, line 1: the sample count -3"},
  };
  for (const auto& c : cases) {
    write_file("bad.txt", c.text);
    try {
      fitwave::read_wave("bad.txt");
      ADD_FAILURE() << c.what;
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), c.status) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  try {
    fitwave::read_target("missing.txt");
    ADD_FAILURE() << "a missing target was read";
  } catch (const fitwave::error& e) {
    EXPECT_EQ(e.status(), 29);
  }
  write_file("target.txt", "title  \n0.1 100\n\n0.5, 300\n");
  const fitwave::target_spectrum t = fitwave::read_target("target.txt");
  EXPECT_EQ(t.title, "title");
  EXPECT_EQ(t.period, (std::vector<double>{0.1, 0.5}));
  EXPECT_EQ(t.sa, (std::vector<double>{100.0, 300.0}));
}

}  // namespace
