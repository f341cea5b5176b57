/*
 * Tests the readers for a fitwave run's files (target table, out wave, wave files of any origin
 * and the out_data.txt echo) and the two spectrum interpolators. Each test writes its input text
 * through write_temp into one shared temporary directory, then reads it back with the reader under
 * test. It either compares the fields or expects a fitwave::error whose message contains a given
 * fragment. The bad cases of a test reuse one file name, so each case overwrites the last before
 * it is read.
 */
#include "fitwave/files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <fstream>
#include <string>

#include "fitwave/text.hpp"

namespace {

// The files of these tests live in a directory of their own, removed when the
// tests end.
struct temp_dir {
  temp_dir() {
    // mkdtemp replaces the trailing XXXXXX in tmpl's own buffer and creates the directory, which
    // is why the six X's must come last and data() is passed rather than a copy.
    std::string tmpl = (std::filesystem::temp_directory_path() / "fitwave-run-files-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~temp_dir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::string write_temp(const std::string& name, const std::string& text) {
  // A function-local static is built on the first call and destroyed at program exit, so every
  // test shares one directory that is removed once, after all of them.
  static const temp_dir dir;
  const std::string path = dir.path + "/" + name;
  // Binary mode writes the \r\n endings exactly as given, so the readers see real CRLF lines.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// fitwave resamples the target linearly in frequency, not in period.
TEST(RunFiles, TargetIsInterpolatedInFrequency) {
  fitwave::target_table t;
  t.period = {1.0, 2.0};
  t.sa = {100.0, 200.0};
  // Periods 1 and 2 s are 1 and 0.5 Hz, so 4/3 s (0.75 Hz) lies halfway and gives 150;
  // interpolating in period would give about 133.3.
  EXPECT_NEAR(fitwave::target_at(t, 4.0 / 3.0), 150.0, 1e-9);  // f = 0.75 Hz, half way from 1 to 0.5
  // A period past the table's longest reads as 0, not as the last row's value.
  EXPECT_EQ(fitwave::target_at(t, 2.5), 0.0);
}

TEST(RunFiles, TargetRowsReadLikeFitwave) {
  // The title loses its trailing spaces and CR, a third column is ignored, and the 0.2 s period
  // takes 250 from the next line, where a comma separates it from the ignored 9.
  const std::string path = write_temp("target_rows.txt",
                                      "title line  \r\n0.1 100 ignored\n\n0.2\n 250, 9\n0.5 300\n");
  const fitwave::target_table t = fitwave::read_target_table(path);
  EXPECT_EQ(t.title, "title line");
  EXPECT_EQ(t.period, (std::vector<double>{0.1, 0.2, 0.5}));
  EXPECT_EQ(t.sa, (std::vector<double>{100.0, 250.0, 300.0}));
  const std::string back = write_temp("target_back.txt", "t\n0.1 1\n0.3 2\n0.2 3\n");
  try {
    fitwave::read_target_table(back);
    ADD_FAILURE() << "a decreasing period was accepted";
  } catch (const fitwave::error& e) {
    // The error names the data row and the offending period.
    EXPECT_NE(std::string(e.what()).find("row 3 (0.2 s): the periods must increase"), std::string::npos) << e.what();
  }
}

// The row with time i dt holds sample i-1; the envelope column appears for
// random phases only.
TEST(RunFiles, OutWaveBothShapes) {
  const std::string random = write_temp("wave0.txt",
                                        "   time(s)       acc(gal)     envelop\r\n"
                                        "   0.01000          0.000       0.000\r\n"
                                        "   0.02000          1.500      10.000\r\n"
                                        "   0.03000         -2.250      20.000\r\n");
  fitwave::wave_result w = fitwave::read_out_wave(random);
  // No dt is stored; it comes from the first row's time, since row i dt holds sample i-1.
  EXPECT_NEAR(w.dt, 0.01, 1e-12);
  EXPECT_EQ(w.acc, (std::vector<double>{0.0, 1.5, -2.25}));
  EXPECT_EQ(w.envelope, (std::vector<double>{0.0, 10.0, 20.0}));

  const std::string recorded = write_temp("wave2.txt",
                                          "   time(s)       acc(gal)\r\n"
                                          "   0.02000          4.000\r\n"
                                          "   0.04000         -4.000\r\n");
  w = fitwave::read_out_wave(recorded);
  EXPECT_NEAR(w.dt, 0.02, 1e-12);
  EXPECT_EQ(w.acc, (std::vector<double>{4.0, -4.0}));
  EXPECT_TRUE(w.envelope.empty());

  struct bad {
    const char* text;
    const char* message;
  };
  // In order: a field of asterisks, a second row at 0.05 s where 2 dt is 0.04 s, and a row short
  // of the three columns that the envelop header demands.
  const bad cases[] = {
      {"   time(s)       acc(gal)\n   0.02000          4.000\n   0.04000   ************\n",
       "line 3: '************' is not a number"},
      {"   time(s)       acc(gal)\n   0.02000          4.000\n   0.05000          1.000\n   0.06000          1.000\n",
       "line 3: time 0.05000 s is not 2 times"},
      {"   time(s)       acc(gal)     envelop\n   0.01000          0.000\n   0.02000          0.000\n",
       "line 2: 2 values where 3 are expected"},
  };
  for (const bad& c : cases) {
    try {
      fitwave::read_out_wave(write_temp("wave_bad.txt", c.text));
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const fitwave::error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Any wave file: fitwave's result (one sample a line), an imported record,
// a matched motion (several a line, dt with many digits).
TEST(RunFiles, WaveFilesOfEveryOrigin) {
  // The layout is a sample count, then dt, then the samples.
  fitwave::wave_result w = fitwave::read_wave_file(
      write_temp("result_wave.txt", "           3\r\n       0.010\r\n       1.500\r\n      -2.250\r\n       0.000\r\n"));
  EXPECT_EQ(w.dt, 0.01);
  EXPECT_EQ(w.acc, (std::vector<double>{1.5, -2.25, 0.0}));
  // Samples may share a line with spaces or commas, and dt is parsed to full precision, so it
  // equals 1/300 exactly.
  w = fitwave::read_wave_file(write_temp("matched.txt", "4\n0.0033333333333333335\n1 2\n3, 4\n"));
  EXPECT_EQ(w.dt, 1.0 / 300.0);
  EXPECT_EQ(w.acc.size(), 4u);

  struct bad {
    const char* text;
    const char* message;
  };
  const bad cases[] = {
      {"5\n0.01\n1\n2\n3\n", "line 5: the file ends before the last of the count's samples"},
      {"3\n0\n1\n2\n3\n", "line 2: the sampling interval dt must be greater than 0 s"},
      {"1\n0.01\n1\n", "line 1: 1 samples: a motion needs at least two"},
      {"example run\n0 idphs\n", "line 1: not a number where the sample count belongs"},
      {"2\n0.01\n1\nnan\n", "line 4: not a number where the last of the count's samples belongs"},
  };
  for (const bad& c : cases) {
    try {
      fitwave::read_wave_file(write_temp("wave_file_bad.txt", c.text));
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const fitwave::error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// out_data.txt names what the run was: its title, phases, passes and files.
TEST(RunFiles, RunParametersFromOutData) {
  const std::string echo =
      "mode 2 example                 \r\n"
      "idphs  =     2      (0: random phase (60sec), 1:random phase (120sec),  2: real earthquake phase)\r\n"
      "dampf  =  0.05      (damping factor)\r\n"
      "itmax  =     3      (iteration number)\r\n"
      "wave_mode2.txt                  \r\n"
      "record.txt                      \r\n"
      "ndata  =  4000\r\n";
  // Title and file names are trimmed, mode comes from idphs, and the dampf and ndata lines are not
  // checked here.
  const fitwave::run_parameters p = fitwave::read_out_data(write_temp("out_data.txt", echo));
  EXPECT_EQ(p.title, "mode 2 example");
  EXPECT_EQ(p.mode, 2);
  EXPECT_EQ(p.itmax, 3);
  EXPECT_EQ(p.result_wave, "wave_mode2.txt");
  EXPECT_EQ(p.recorded_wave, "record.txt");
  try {
    fitwave::read_out_data(write_temp("out_data_bad.txt", "t\nidphs = x\n\nitmax = 1\nw.txt\n"));
    ADD_FAILURE() << "a broken idphs line was accepted";
  } catch (const fitwave::error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2: not the 'idphs  =' line"), std::string::npos) << e.what();
  }
}

// fitwave's grid rows are f = df, 2 df, ...: a period between two rows is
// interpolated in frequency, a row's own period gives that row.
TEST(RunFiles, FitwaveSpectrumAtAPeriod) {
  fitwave::spectrum_result s;
  // Row j has f = 0.1 j and sa = 10 f. So 2.5 Hz hits row 25 exactly (25.0), and 2.55 Hz lies
  // halfway between 2.5 and 2.6 (25.5).
  for (int j = 1; j <= 50; ++j) {
    s.freq.push_back(0.1 * j);
    s.period.push_back(1.0 / (0.1 * j));
    s.sa.push_back(10.0 * 0.1 * j);
  }
  EXPECT_NEAR(fitwave::fitwave_sa_at(s, 1.0 / 2.5), 25.0, 1e-9);
  EXPECT_NEAR(fitwave::fitwave_sa_at(s, 1.0 / 2.55), 25.5, 1e-9);
  // 20 s is 0.05 Hz, below the lowest grid frequency of 0.1 Hz, so no row brackets it.
  EXPECT_TRUE(std::isnan(fitwave::fitwave_sa_at(s, 20.0)));  // beyond the longest period
}

}  // namespace
