// The files of a suite motion read back as analysis programs and fitwave-import
// read them: the same samples within the digits printed, dt exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fitwave/records.hpp"
#include "suite/motion_formats.hpp"
#include "support/scratch_dir.hpp"
#include "suite/suite_files.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Samples over six orders of magnitude, both signs, zero, and dt values that
// are not round in binary: fitwave's own 0.01 s as single precision widened,
// and a third of it, as an upsampled motion has.
std::vector<fitwave::motion> motions() {
  std::vector<fitwave::motion> out;
  for (double dt : {0.009999999776482582, 0.01 / 3.0, 0.005}) {
    fitwave::motion m;
    m.dt = dt;
    for (int k = 0; k < 23; ++k) m.acc.push_back((k % 2 ? -1.0 : 1.0) * std::pow(10.0, k % 7 - 3) * (1.0 + k / 7.0));
    m.acc.push_back(0.0);
    out.push_back(m);
  }
  return out;
}

}  // namespace

TEST(SuiteMotionFiles, At2ReadsBackThroughTheImporter) {
  for (const fitwave::motion& m : motions()) {
    const std::string text = fitwave::at2_text(m, "fitwave-suite motion 1 of 3, seed 1, matched", "ASCE 7 design spectrum");
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(fitwave::detect_format(lines), fitwave::record_format::at2);
    const fitwave::accelerogram back = fitwave::read_at2(lines);
    EXPECT_EQ(back.dt, m.dt) << lines[3];
    ASSERT_EQ(back.gal.size(), m.acc.size());
    for (std::size_t k = 0; k < m.acc.size(); ++k)  // E15.7: eight significant digits in g
      EXPECT_NEAR(back.gal[k], m.acc[k], std::fabs(m.acc[k]) * 1e-7 + 1e-12) << "sample " << k;
    EXPECT_EQ(lines.size(), 4 + (m.acc.size() + 4) / 5);  // five to a line
  }
}

TEST(SuiteMotionFiles, CsvAndOpenSeesColumnReadBack) {
  for (const fitwave::motion& m : motions()) {
    const std::vector<std::string> csv = lines_of(fitwave::csv_text(m));
    ASSERT_EQ(csv.size(), m.acc.size() + 1);
    EXPECT_EQ(csv[0], "time_s,acc_gal");
    for (std::size_t k = 0; k < m.acc.size(); ++k) {
      const std::string& row = csv[k + 1];
      const std::size_t comma = row.find(',');
      ASSERT_NE(comma, std::string::npos);
      EXPECT_NEAR(std::stod(row.substr(0, comma)), static_cast<double>(k) * m.dt, 1e-12) << row;
      EXPECT_EQ(std::stod(row.substr(comma + 1)), m.acc[k]) << row;  // shortest round-trip digits
    }
    const std::vector<std::string> g = lines_of(fitwave::g_column_text(m));
    ASSERT_EQ(g.size(), m.acc.size());
    for (std::size_t k = 0; k < m.acc.size(); ++k)
      EXPECT_EQ(std::stod(g[k]), m.acc[k] / fitwave::gal_per_g) << g[k];
  }
  // Times as short as dt allows.
  fitwave::motion round;
  round.dt = 0.005;
  round.acc = {1.0, 2.0, 3.0};
  EXPECT_EQ(fitwave::csv_text(round), "time_s,acc_gal\n0.000,1\n0.005,2\n0.010,3\n");
}

TEST(SuiteMotionFiles, NamesWideEnoughForTheSuite) {
  EXPECT_EQ(fwt::motion_files(0, 11),
            (std::vector<std::string>{"motion_01.wave.txt", "motion_01.AT2", "motion_01.csv", "motion_01.g.txt"}));
  EXPECT_EQ(fwt::motion_files(10, 11)[1], "motion_11.AT2");
  EXPECT_EQ(fwt::motion_files(4, 250)[2], "motion_005.csv");
  EXPECT_EQ(fwt::motion_files(0, 1)[3], "motion_01.g.txt");
}

// Every format of the table is written, under the name the manifest gives it,
// and the wave file keeps dt exactly.
TEST(SuiteMotionFiles, EveryFormatWrittenUnderItsName) {
  fwtest::scratch_dir dir;
  const fitwave::motion m = motions()[1];
  fwt::write_motion_files(dir.path().string(), m, {1, 3, "seed 2", "flat"});
  for (const std::string& name : fwt::motion_files(1, 3))
    EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  const fitwave::motion back = fitwave::read_wave((dir.path() / "motion_02.wave.txt").string());
  EXPECT_EQ(back.dt, m.dt);
  EXPECT_EQ(lines_of(fwtest::read_file((dir.path() / "motion_02.AT2").string()))[0],
            "fitwave-suite motion 2 of 3, seed 2, matched");
}

TEST(SuiteMotionFiles, ManifestRowsForPassedFailedAndMissingMotions) {
  fitwave::suite_plan plan;
  plan.target.period = {0.1, 1.0};
  plan.target.sa = {500.0, 500.0};
  plan.count = 3;
  fitwave::suite_result r;
  for (int i = 0; i < 3; ++i) {
    fitwave::suite_member m;
    m.index = i;
    m.seed = 7 + static_cast<std::uint64_t>(i);
    m.made = i != 2;
    m.passed = i == 0;
    m.wave.dt = 0.01;
    m.wave.acc.assign(m.made ? 100 : 0, 1.0);
    for (const char* name : {"band", "floor", "mean"})
      if (m.made) {
        m.checks.emplace_back();
        m.checks.back().name = name;
        m.checks.back().pass = i == 0 || name != std::string("band");
      }
    m.failure = i == 1 ? "band: 0.850 at 2.1 s is below 0.90, \"low\"" : i == 2 ? "no phases" : "";
    r.members.push_back(m);
  }
  const std::vector<std::string> rows = lines_of(fwt::manifest_text({"t.txt", {}, plan, r}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 30), "motion,wave_file,at2_file,csv_");
  EXPECT_EQ(rows[1].rfind("1,motion_01.wave.txt,motion_01.AT2,motion_01.csv,motion_01.g.txt,seed 7,0.01,100,", 0), 0u)
      << rows[1];
  EXPECT_NE(rows[1].find(",pass,pass,pass,passed"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",FAIL,pass,pass,\"FAILED: band: 0.850 at 2.1 s is below 0.90, \"\"low\"\"\""),
            std::string::npos)
      << rows[2];
  // Every row has the header's number of fields, a missing motion too.
  const auto fields = [](const std::string& row) {
    int n = 1;
    bool quoted = false;
    for (char c : row) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) ++n;
    }
    return n;
  };
  for (const std::string& row : rows) EXPECT_EQ(fields(row), fields(rows[0])) << row;
  EXPECT_NE(rows[3].find("3,,,,,seed 9,"), std::string::npos) << rows[3];
}
