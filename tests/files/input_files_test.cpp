/*
 * Tests the input-file layer without the executable. open_run_files attaches the run files to a
 * unit_table. read_control fills run_params from data_wave.txt and echoes it to out_data.txt.
 * echo_sizes, echo_transform_length and read_recorded_wave append to that echo. read_target_table
 * reads period and acceleration pairs from unit 2. Each test closes the units, or lets the table
 * leave scope, before reading the written files back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fitwave/fitwave.hpp"
#include "files/input_files.hpp"
#include "textio/units.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;

// s must be at most 80 characters; "my title" gets 72 trailing blanks.
std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

void close_all(fw::unit_table& u) {
  for (int unit : {1, 2, 3, 4, 10, 11, 12}) u.close(unit);
}

TEST(ParameterEcho, RandomPhaseRunEchoesEveryLineByteForByte) {
  scratch_dir dir;
  write_file("data_wave.txt", "my title\n\n0  idphs\n0.05 dampf\n10\n  w.txt\n");
  fw::run_params p;
  fw::unit_table u;
  fw::open_run_files(u);
  fw::read_control(u, p);
  p.ndata = 6000;
  // The float value of 0.01 widened to double still echoes as 0.010.
  p.dt = static_cast<double>(0.01f);
  fw::echo_sizes(u, p);
  fw::echo_transform_length(u, 8192);
  close_all(u);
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
  // A count of 1000000 overflows its six-character echo field and prints as asterisks, dt 0.0004
  // prints as 0.000, and with no samples the read fails with status 24 on unit 4.
  write_file("rec.txt", "1000000\n0.0004\n");
  fw::run_params p;
  std::vector<double> acc;
  {
    fw::unit_table u;
    fw::open_run_files(u);
    fw::read_control(u, p);
    // Only the echo is checked here: the read of the samples meets the end of the file.
    try {
      fw::read_recorded_wave(u, p, acc);
      ADD_FAILURE() << "the samples were read";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), 24);
      EXPECT_NE(std::string(e.what()).find("unit 4"), std::string::npos);
    }
  }
  const std::string out = read_file("out_data.txt");
  EXPECT_NE(out.find(pad80("rec.txt") + "\r\nndata  =******\r\ndt     = 0.000\r\n"), std::string::npos);

  scratch_dir dir2;
  write_file("data_wave.txt", "t\n2\n0.05\n3\nw.txt\nrec.txt\n");
  // Five samples spread over three lines are read in order, and the extra 6 is ignored.
  write_file("rec.txt", "5\n0.02\n1 2\n3\n4 5 6\n");
  fw::unit_table u;
  fw::open_run_files(u);
  fw::read_control(u, p);
  fw::read_recorded_wave(u, p, acc);
  close_all(u);
  EXPECT_EQ(p.ndata, 5);
  EXPECT_EQ(p.dt, 0.02);
  EXPECT_EQ(acc, (std::vector<double>{1, 2, 3, 4, 5}));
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
    fw::unit_table u;
    u.open(2, "target_spectrum.txt", fw::unit_use::read);
    std::vector<double> period, sa;
    fw::run_params p;
    fw::read_target_table(u, p, period, sa);
    u.close(2);
    EXPECT_EQ(p.table_count, c.count) << c.name;
    ASSERT_EQ(period.size(), static_cast<std::size_t>(c.count)) << c.name;
    for (std::size_t i = 0; i < period.size(); ++i) {
      EXPECT_EQ(period[i], c.period[i]) << c.name;
      EXPECT_EQ(sa[i], c.sa[i]) << c.name;
    }
  }
}

}  // namespace
