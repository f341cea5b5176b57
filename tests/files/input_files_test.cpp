#include <gtest/gtest.h>

#include <vector>

#include "driver/arrays.hpp"
#include "files/input_files.hpp"
#include "records/units.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;
using testing::ExitedWithCode;

std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

void close_all() {
  for (int u : {1, 2, 3, 4, 10, 11, 12}) fw::close_unit(u);
}

TEST(ParameterEcho, RandomPhaseRunEchoesEveryLineByteForByte) {
  scratch_dir dir;
  write_file("data_wave.txt", "my title\n\n0  idphs\n0.05 dampf\n10\n  w.txt\n");
  fw::run_params p;
  fw::open_run_files();
  fw::read_control(p);
  p.ndata = 6000;
  p.dt = static_cast<double>(0.01f);
  fw::echo_sizes(p);
  fw::echo_transform_length(8192);
  close_all();
  const std::string want =
      pad80("my title") + "\r\n" +
      "idphs  =     0      (0: random phase (60sec), 1:random phase (120sec),  2: real earthquake phase)\r\n"
      "dampf  =  0.05      (damping factor)\r\n"
      "itmax  =    10      (iteration number)\r\n" +
      pad80("  w.txt") + "\r\n" +  // the name keeps its blanks in the echo
      "ndata  =  6000\r\n"
      "dt     = 0.010\r\n"
      "\r\n"
      "correct number of data to be a power of 2\r\n"
      "ndata  =  8192\r\n";
  EXPECT_EQ(read_file("out_data.txt"), want);
  EXPECT_EQ(std::string(fw::view(p.wave_name)), pad80("  w.txt"));
  EXPECT_EQ(read_file("w.txt"), "");  // opened without the blanks, nothing written yet
}

TEST(ParameterEcho, RecordedWaveEchoAndSamples) {
  scratch_dir dir;
  write_file("data_wave.txt", "t\n2\n0.05\n3\nw.txt\nrec.txt\n");
  write_file("rec.txt", "1000000\n0.0004\n");
  fw::run_params p;
  fw::open_run_files();
  fw::read_control(p);
  // Only the echo is checked here: the read of the samples meets the end of the file.
  EXPECT_EXIT(fw::read_recorded_wave(p, fw::working_arrays().acc), ExitedWithCode(24), "unit 4");
  close_all();
  const std::string out = read_file("out_data.txt");
  EXPECT_NE(out.find(pad80("rec.txt") + "\r\nndata  =******\r\ndt     = 0.000\r\n"), std::string::npos);

  scratch_dir dir2;
  write_file("data_wave.txt", "t\n2\n0.05\n3\nw.txt\nrec.txt\n");
  write_file("rec.txt", "5\n0.02\n1 2\n3\n4 5 6\n");
  fw::open_run_files();
  std::vector<double> acc(8, 0.0);
  fw::read_control(p);
  fw::read_recorded_wave(p, acc.data());
  close_all();
  EXPECT_EQ(p.ndata, 5);
  EXPECT_EQ(p.dt, 0.02);
  EXPECT_EQ(acc, (std::vector<double>{1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(TargetTable, RowsUntilTheEndOfTheFile) {
  struct {
    const char* name;
    const char* text;
    int count;
    std::vector<double> period, sa;
  } cases[] = {
      {"title only", "title\n", 0, {}, {}},
      {"last line without line feed", "t\n0.1 100\r\n0.2 200", 2, {0.1, 0.2}, {100, 200}},
      {"row over two lines", "t\n0.1\n100 junk\n0.2 200 300\n", 2, {0.1, 0.2}, {100, 200}},
      {"blank lines and a half row at the end", "t\n\n0.1 100\n\n0.5\n", 1, {0.1, 0.5}, {100, 0}},
      {"D exponents, commas and repeats", "t\n1D-1, 1E2\n2*0.3\n", 2, {0.1, 0.3}, {100, 0.3}},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    write_file("target_spectrum.txt", c.text);
    fw::open_unit(2, "target_spectrum.txt", fw::unit_use::read);
    std::vector<double> period(4, 0.0), sa(4, 0.0);
    fw::run_params p;
    fw::read_target_table(p, period.data(), sa.data());
    fw::close_unit(2);
    EXPECT_EQ(p.table_count, c.count) << c.name;
    for (std::size_t i = 0; i < c.period.size(); ++i) {
      EXPECT_EQ(period[i], c.period[i]) << c.name;
      EXPECT_EQ(sa[i], c.sa[i]) << c.name;
    }
  }
}

// Inputs fitwave refuses before anything could be overwritten or overrun.
TEST(InputRefusalsDeathTest, ClearDiagnosticAndNonZeroStatus) {
  struct {
    const char* name;
    const char* control;
    const char* record;
    const char* message;
  } cases[] = {
      {"idphs above 2", "t\n3\n0.05\n1\nw.txt\n", "", "error: idphs = 3 is not a phase mode; use 0"},
      {"negative idphs", "t\n-1\n0.05\n1\nw.txt\n", "", "error: idphs = -1 is not a phase mode"},
      {"wave file is the control file", "t\n0\n0.05\n1\n./data_wave.txt\n", "",
       "error: the wave file name names another file of the run \\(.*/data_wave.txt\\).*unit 3"},
      {"wave file is the echo", "t\n0\n0.05\n1\nout_data.txt\n", "", "names another file of the run"},
      {"wave file is the record", "t\n2\n0.05\n1\nrec.txt\nrec.txt\n", "4\n0.01\n1 2 3 4\n",
       "names another file of the run \\(.*/rec.txt\\)"},
      {"dt zero", "t\n2\n0.05\n1\nw.txt\nrec.txt\n", "4\n0\n1 2 3 4\n",
       "error: the sampling interval dt must be greater than 0 s, unit 4"},
      {"dt negative", "t\n2\n0.05\n1\nw.txt\nrec.txt\n", "4\n-0.01\n1 2 3 4\n", "dt must be greater than 0"},
      {"ndata above capacity", "t\n2\n0.05\n1\nw.txt\nrec.txt\n", "10000001\n0.01\n1 2 3 4\n",
       "error: ndata = 10000001 samples exceed the capacity of 10000000, unit 4"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    write_file("data_wave.txt", c.control);
    write_file("rec.txt", c.record);
    EXPECT_EXIT(
        {
          fw::run_params p;
          fw::open_run_files();
          fw::read_control(p);
          if (p.idphs == 2) fw::read_recorded_wave(p, fw::working_arrays().acc);
          std::_Exit(0);
        },
        ExitedWithCode(1), c.message)
        << c.name;
    EXPECT_EQ(read_file("data_wave.txt"), c.control) << c.name;
    EXPECT_EQ(read_file("rec.txt"), c.record) << c.name;
  }
}

}  // namespace
