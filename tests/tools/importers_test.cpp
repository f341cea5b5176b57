/*
 * Checks the record importers, which read an accelerogram file into an accelerogram holding dt in
 * seconds and samples in gal. kind_of_record and detect_format classify a file from its lines;
 * read_record and the per-format readers (AT2, K-NET, ESM, COSMOS V2, SMC, time tables, plain
 * text) convert it, throwing fitwave::error that names the file line when the input is malformed.
 * Several readers also take whether the last line ended, which decides how a short final value is
 * judged. Fixtures come from the source tree and other inputs are built in memory; the last test
 * reads wave_file_text output back through the free-form reader.
 */
#include "fitwave/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fitwave/text.hpp"
#include "textio/freeform.hpp"

namespace {

using lines = std::vector<std::string>;
// Standard gravity in gal, for records written in g.
const double g = 980.665;
// FITWAVE_SOURCE_DIR is a string literal from the build, so fixture paths are absolute.
const std::string fixtures = FITWAVE_SOURCE_DIR "/tests/tools/fixtures/";

lines knet_header(const std::string& duration = "1") {
  return {"Origin Time       2000/01/01 00:00:00", "Station Code      TST001",
          "Sampling Freq(Hz) 100Hz",               "Duration Time(s)  " + duration,
          "Dir.              N-S",                 "Scale Factor      7845(gal)/8223790",
          "Memo."};
}

// K-NET data lines: n counts of 1, 2, 3, ... eight to a line.
lines knet_data(int n) {
  // For n = 10 this gives "   1   2   3   4   5   6   7   8" and "   9   10".
  lines out;
  for (int k = 0; k < n; k += 8) {
    std::string l;
    for (int j = k; j < n && j < k + 8; ++j) l += "   " + std::to_string(j + 1);
    out.push_back(l);
  }
  return out;
}

// a is taken by value, so the caller's list is left unchanged.
lines concat(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two fixtures spell the NPTS/DT line differently; both must give the same 7 samples, 0.01 ×
// (k + 1) g with alternating sign.
TEST(Importers, BothAt2HeadersGiveTheSameRecordInGal) {
  for (const char* name : {"npts_equals.AT2", "npts_dt.AT2"}) {
    const lines file = fitwave::read_lines(fixtures + name);
    ASSERT_EQ(fitwave::detect_format(file), fitwave::record_format::at2) << name;
    const fitwave::accelerogram r = fitwave::read_at2(file);
    EXPECT_EQ(r.dt, 0.005) << name;
    ASSERT_EQ(r.gal.size(), 7u) << name;
    // For k = 1: -0.02 × 980.665 = -19.6133 gal.
    for (int k = 0; k < 7; ++k)
      EXPECT_NEAR(r.gal[k], (k % 2 ? -1 : 1) * 0.01 * (k + 1) * g, 1e-9) << name << " sample " << k;
  }
}

TEST(Importers, At2InCentimetresPerSecondSquaredIsNotScaled) {
  const lines file = {"PEER NGA STRONG MOTION DATABASE RECORD", "test",
                      "ACCELERATION TIME SERIES IN UNITS OF CM/S/S", "NPTS=    2, DT=   .0200 SEC",
                      "  12.5  -3.25"};
  // A unit already in gal is kept as written.
  const fitwave::accelerogram r = fitwave::read_at2(file);
  EXPECT_EQ(r.gal, (std::vector<double>{12.5, -3.25}));
}

// The unit is the word after "UNITS OF", however the header spells it.
TEST(Importers, At2UnitSpellings) {
  const struct {
    const char* unit_line;
    // Gal per value as written.
    double gal;  // per value
  } cases[] = {{"IN UNITS OF G, PGV= 39.6 CM/SEC", g}, {"IN UNITS OF CM/SEC/SEC", 1.0}, {"IN UNITS OF CM/S**2", 1.0},
               {"IN UNITS OF GAL", 1.0},           {"IN UNITS OF M/S/S", 100.0}};
  for (const auto& c : cases) {
    // One-value records whose third line carries only the unit; the first case also names CM/SEC
    // after PGV, yet the G after "UNITS OF" decides.
    const fitwave::accelerogram r = fitwave::read_at2({"PEER", "x", c.unit_line, "NPTS= 1, DT= .01 SEC", "2.5"});
    EXPECT_EQ(r.gal, std::vector<double>{2.5 * c.gal}) << c.unit_line;
  }
}

TEST(Importers, KnetCountsAreScaledAndTheMeanRemoved) {
  const lines file = fitwave::read_lines(fixtures + "knet.NS");
  ASSERT_EQ(fitwave::detect_format(file), fitwave::record_format::knet);
  const fitwave::accelerogram r = fitwave::read_knet(file);
  EXPECT_EQ(r.dt, 0.01);
  ASSERT_EQ(r.gal.size(), 100u);
  // Counts k+1 for k = 0..n-1 in the synthetic header case: mean (n+1)/2.
  const fitwave::accelerogram s = fitwave::read_knet(concat(knet_header(), knet_data(100)));
  // Gal per count from the header's "7845(gal)/8223790".
  const double scale = 7845.0 / 8223790.0;
  // Counts 1 to 100 have mean 50.5, so sample 0 is -49.5 × scale; samples 0, 33, 66 and 99 are
  // checked.
  for (int k = 0; k < 100; k += 33) EXPECT_NEAR(s.gal[k], (k + 1 - 50.5) * scale, 1e-12) << k;
  // The fixture's samples, once the mean is removed, must average zero.
  double mean = 0.0;
  for (double a : r.gal) mean += a;
  EXPECT_NEAR(mean / 100.0, 0.0, 1e-12);
}

// The one judge of a record's kind, and what fitwave-import (which reads a
// wave file as plain text) makes of each.
TEST(Importers, KindOfARecordFromItsLines) {
  struct {
    const char* what;
    lines file;
    fitwave::record_kind kind;
  } cases[] = {
      {"AT2 header", fitwave::read_lines(fixtures + "npts_dt.AT2"), fitwave::record_kind::at2},
      {"K-NET header", fitwave::read_lines(fixtures + "knet.NS"), fitwave::record_kind::knet},
      {"K-NET without its first line", {"Station Code  X", "Sampling Freq(Hz) 100Hz"}, fitwave::record_kind::knet},
      {"wave file", {"           3", "       0.010", "1.5", "-2.25", "0"}, fitwave::record_kind::wave},
      {"wave file after blank lines, CR LF", {"", "  3\r", "0.0025\r", "1 2 3"}, fitwave::record_kind::wave},
      {"a note after the count", {"3 samples", "0.01", "1", "2", "3"}, fitwave::record_kind::text},
      {"a real count", {"3.0", "0.01", "1", "2", "3"}, fitwave::record_kind::text},
      {"plain text", fitwave::read_lines(fixtures + "eight_a_line.txt"), fitwave::record_kind::text},
      {"old PEER layout", fitwave::read_lines(fixtures + "old_peer_pgv_note.AT2"), fitwave::record_kind::at2},
      {"ESM", fitwave::read_lines(fixtures + "esm.ASC"), fitwave::record_kind::esm},
      {"COSMOS V2", fitwave::read_lines(fixtures + "cosmos.V2"), fitwave::record_kind::cosmos},
      {"USGS SMC", fitwave::read_lines(fixtures + "smc.smc"), fitwave::record_kind::smc},
      {"time table after a header", fitwave::read_lines(fixtures + "knet_table.txt"), fitwave::record_kind::time_table},
      {"time table without a header", {"0.00 1", "0.01 -2", "0.02 3"}, fitwave::record_kind::time_table},
      {"two values a line, no times", {"0.5 1", "-1.25 -2", "3 3"}, fitwave::record_kind::text},
      {"two values a line, uneven first column", {"0 1", "0.01 -2", "0.03 3"}, fitwave::record_kind::text},
      {"one line", {"5"}, fitwave::record_kind::text},
      {"empty", {}, fitwave::record_kind::text},
  };
  // The two classifiers must agree: each record_kind maps to the record_format of the same name,
  // and both wave and text map to text.
  for (const auto& c : cases) {
    EXPECT_EQ(fitwave::kind_of_record(c.file), c.kind) << c.what;
    const fitwave::record_format f = fitwave::detect_format(c.file);
    EXPECT_EQ(f, c.kind == fitwave::record_kind::at2          ? fitwave::record_format::at2
                 : c.kind == fitwave::record_kind::knet       ? fitwave::record_format::knet
                 : c.kind == fitwave::record_kind::esm        ? fitwave::record_format::esm
                 : c.kind == fitwave::record_kind::cosmos     ? fitwave::record_format::cosmos
                 : c.kind == fitwave::record_kind::smc        ? fitwave::record_format::smc
                 : c.kind == fitwave::record_kind::time_table ? fitwave::record_format::time_table
                                                              : fitwave::record_format::text)
        << c.what;
  }
}

// read_record names the file and the line of a record it refuses, and reads
// a wave file as the wave-file reader does.
TEST(Importers, OneReaderForEveryKind) {
  const std::string cut = fixtures + "truncated.AT2";
  try {
    fitwave::read_record(cut, fitwave::read_text_lines(cut), fitwave::record_kind::at2);
    ADD_FAILURE() << "a truncated record was read";
  } catch (const fitwave::error& e) {
    EXPECT_EQ(e.kind(), fitwave::error_kind::io);
    EXPECT_EQ(e.place().file, cut);
    EXPECT_EQ(e.place().line, 6);
    EXPECT_EQ(std::string(e.what()), cut + ", line 6: " + e.detail());
  }
  // A wave file read by read_record and by read_wave must give the same dt and the same samples
  // bit for bit.
  const std::string wave = FITWAVE_SOURCE_DIR "/tests/golden/cases/mode2-record4000/input/record.txt";
  const fitwave::accelerogram a = fitwave::read_record(wave, fitwave::read_text_lines(wave), fitwave::record_kind::wave);
  const fitwave::motion m = fitwave::read_wave(wave);
  EXPECT_EQ(a.dt, m.dt);
  EXPECT_EQ(a.gal, m.acc);
}

// Each format, recognised from its own lines and read to the sample in gal,
// from fixtures written by hand after each format's description. The old
// PEER file's unit line also names CM/SEC (its PGV): it is in g. The SMC
// values run together; the COSMOS V2 file goes on with velocity; the time
// table ends without a line end.
TEST(Importers, EachFormatReadToTheSample) {
  // Values as written in the old PEER fixture, in g.
  const std::vector<double> old_peer = {-.2964875E-03, -.2947976E-03, -.2930890E-03, -.2913476E-03, -.2895808E-03,
                                        .4843100E+00,  -.1000000E-01, .2500000E-02,  0.0,           -.3000000E-03};
  const std::vector<double> knet_table = {0.0002548175, 0.0001861253, -0.0003816780,
                                          -0.0035820894, 0.0101503410, -0.0012500000};
  // One fixture with its expected kind, dt and factor from written value to gal.
  struct {
    const char* file;
    fitwave::record_kind kind;
    double dt;                   // [s]
    double unit;                 // [gal] per value as written
    std::vector<double> values;  // as written
  } cases[] = {
      {"old_peer_pgv_note.AT2", fitwave::record_kind::at2, 0.005, g, old_peer},
      {"dt_joined_to_sec.AT2", fitwave::record_kind::at2, 0.00244, g, {.1e-2, -.2e-2, .3e-2, -.4e-2, .5e-2, -.6e-2, .7e-2}},
      {"esm.ASC", fitwave::record_kind::esm, 0.005, 1.0, {0.012345, -1.5, 3.25, 612.3456, -612.0, 0.0, 7.125, -0.0625, 1.0}},
      {"cosmos.V2", fitwave::record_kind::cosmos, 0.005, 1.0,
       {0.5, -1.25, 2.0, 1.0, -123.45678, -50.0, 12.5, 0.03125, -0.5, 0.25, 99.99999, -7.0}},
      {"smc.smc", fitwave::record_kind::smc, 0.005, 1.0,
       {1.1365572E-02, -5.7981615E-03, 2.5E-01, -1.0E+01, 11.365572, -3.0E-03, 0.0, 4.5E-02, -2.25E+00, 1.0E-07,
        -1.5E+00, 6.25E-02}},
      {"knet_table.txt", fitwave::record_kind::time_table, 0.02, g, knet_table},
      {"table_no_final_line_end.txt", fitwave::record_kind::time_table, 0.005, 1.0, {0.5, -12.25, 3, 0.125, -7.5}},
  };
  for (const auto& c : cases) {
    const std::string path = fixtures + c.file;
    // read_text_lines gives the lines together with whether the last one ended; the kind is
    // checked before reading so a misdetection stops the case early.
    const fitwave::text_lines file = fitwave::read_text_lines(path);
    ASSERT_EQ(fitwave::kind_of_record(file.lines), c.kind) << c.file;
    const fitwave::accelerogram r = fitwave::read_record(path, file, c.kind);
    EXPECT_EQ(r.dt, c.dt) << c.file;
    ASSERT_EQ(r.gal.size(), c.values.size()) << c.file;
    // The allowance is 1e-12 relative, but never below 1e-12 gal for values under 1 gal.
    for (std::size_t k = 0; k < c.values.size(); ++k)
      EXPECT_NEAR(r.gal[k], c.values[k] * c.unit, 1e-12 * std::max(1.0, std::fabs(c.values[k] * c.unit)))
          << c.file << " sample " << k;
  }
  // This fixture really lacks the final line end, so its case above shows that alone is not
  // refused.
  EXPECT_FALSE(fitwave::read_text_lines(fixtures + "table_no_final_line_end.txt").last_line_ended);
}

// A time table without a unit in its header takes the one given, and only
// when given; one that names it is held to it.
TEST(Importers, TimeTableUnitFromItsHeaderOrGiven) {
  const lines bare = {"0.00 1.5", "0.01 -2", "0.02 0.25"};
  const fitwave::accel_unit g_unit = fitwave::accel_unit::g, gal_unit = fitwave::accel_unit::gal;
  // A headerless table has no unit of its own, so the given gal is used; true says the last line
  // ended.
  EXPECT_EQ(fitwave::read_time_table(bare, true, &gal_unit).gal, (std::vector<double>{1.5, -2, 0.25}));
  const lines named = {"time(s) acc(m/s2)", "0.00 1.5", "0.01 -2", "0.02 0.25"};
  // The header names m/s2, so each value is scaled by 100: 1.5 becomes 150 gal.
  EXPECT_EQ(fitwave::read_time_table(named).gal, (std::vector<double>{150, -200, 25}));
  try {
    // A given unit that contradicts the header is refused, placed on the header line.
    fitwave::read_time_table(named, true, &g_unit);
    ADD_FAILURE() << "a given unit against the header's was taken";
  } catch (const fitwave::error& e) {
    EXPECT_EQ(e.place().line, 1) << e.what();
    EXPECT_NE(std::string(e.what()).find("the header states m/s2, not the g given"), std::string::npos) << e.what();
  }
}

TEST(Importers, PlainTextWithCommentsPaddingAndUnits) {
  const lines file = fitwave::read_lines(fixtures + "eight_a_line.txt");
  ASSERT_EQ(fitwave::detect_format(file), fitwave::record_format::text);
  fitwave::text_options o;
  o.dt = 0.01;
  o.unit = fitwave::accel_unit::g;
  // The fixture's 16 values fill its last line; count 15 keeps the first 15 and drops the padding.
  o.count = 15;  // the 16th value pads the last line
  const fitwave::accelerogram r = fitwave::read_text(file, o);
  ASSERT_EQ(r.gal.size(), 15u);
  // Sample 2, written as 0.003 g, is 2.941995 gal.
  EXPECT_NEAR(r.gal[2], 0.003 * g, 1e-12);
  EXPECT_NEAR(r.gal[13], 0.0005 * g, 1e-12);

  // One column of a "time value" table, in m/s2, after a header line, with
  // commas and a D exponent.
  fitwave::text_options c;
  c.dt = 0.02;
  c.unit = fitwave::accel_unit::mps2;
  c.skip = 1;
  c.column = 2;
  const fitwave::accelerogram t =
      fitwave::read_text({"time acc", "0.00, 0.5", "0.02\t-1.25D-1", "0.04 2"}, c);
  EXPECT_EQ(t.gal, (std::vector<double>{50.0, -12.5, 200.0}));
}

// One refusal case: a reader to run, the line its error must name and part of its text.
struct malformed {
  const char* what;
  std::function<fitwave::accelerogram()> read;
  int line;             // the line the message must name
  const char* message;  // and a part of its text
};

// Each reader must refuse, with place().line and the "line N: " in the message both naming the
// expected line, and the message containing the given text.
TEST(Importers, MalformedFilesNameTheLine) {
  fitwave::text_options text;
  text.dt = 0.01;
  text.unit = fitwave::accel_unit::gal;
  // counted expects exactly 5 samples; column reads the second value of each line.
  fitwave::text_options counted = text;
  counted.count = 5;
  fitwave::text_options column = text;
  column.column = 2;
  const lines at2_head = {"PEER", "x", "ACCELERATION TIME SERIES IN UNITS OF G", "NPTS=    3, DT=   .0100 SEC"};
  const malformed cases[] = {
      {"AT2 truncated", [] { return fitwave::read_at2(fitwave::read_lines(fixtures + "truncated.AT2")); }, 6,
       "the file ends after 7 of NPTS = 8 values"},
      {"AT2 more values than NPTS", [&] { return fitwave::read_at2(concat(at2_head, {"1 2", "3 4"})); }, 6,
       "more values than NPTS = 3"},
      {"AT2 bad number", [&] { return fitwave::read_at2(concat(at2_head, {"1 2", "3.0E-0X"})); }, 6,
       "'3.0E-0X' is not a number"},
      {"AT2 header without a count", [] {
         return fitwave::read_at2({"PEER", "x", "UNITS OF G", "3000 0.01", "1"});
       }, 4, "expected 'NPTS= n, DT= dt SEC'"},
      {"AT2 zero DT", [] { return fitwave::read_at2({"PEER", "x", "UNITS OF G", "NPTS= 1, DT= .0000 SEC", "1"}); }, 4,
       "greater than 0 s"},
      {"AT2 velocity record", [] { return fitwave::read_at2({"PEER", "x", "VELOCITY TIME SERIES IN UNITS OF CM/S", "NPTS= 1, DT= .01 SEC", "1"}); },
       3, "not an acceleration record"},
      {"K-NET bad count", [] { return fitwave::read_knet(fitwave::read_lines(fixtures + "bad_count.NS")); }, 20,
       "'1x5' is not a whole number"},
      {"K-NET short line inside the data", [] {
         lines d = knet_data(100);
         d[3] = "   1   2   3";
         return fitwave::read_knet(concat(knet_header(), d));
       }, 11, "3 values where a full line of 8 is expected"},
      {"K-NET truncated against its duration", [] { return fitwave::read_knet(concat(knet_header("3"), knet_data(100))); },
       20, "the file is truncated"},
      {"K-NET without a scale factor", [] {
         lines h = knet_header();
         h.erase(h.begin() + 5);
         return fitwave::read_knet(concat(h, knet_data(8)));
       }, 6, "no 'Scale Factor' line"},
      {"K-NET without Memo.", [] {
         lines h = knet_header();
         h.pop_back();
         return fitwave::read_knet(h);
       }, 6, "no closing 'Memo.' line"},
      // Every reader: a unit it cannot tell is refused, never guessed.
      {"AT2 unit only in the PGV note", [] {
         // The CM/SEC here belongs to the PGV note and there is no "UNITS OF", so no unit is
         // taken.
         return fitwave::read_at2({"PEER", "x", "ACCELERATION TIME HISTORY, PGA= .48 G, PGV= 39.6 CM/SEC",
                                   "NPTS= 1, DT= .01 SEC", "1"});
       }, 3, "no unit found"},
      {"AT2 unknown unit", [] {
         return fitwave::read_at2({"PEER", "x", "ACCELERATION IN UNITS OF FT/S/S", "NPTS= 1, DT= .01 SEC", "1"});
       }, 3, "no unit found"},
      {"ESM unknown unit", [] {
         lines f = fitwave::read_lines(fixtures + "esm.ASC");
         f[32] = "UNITS: counts";
         return fitwave::read_esm(f);
       }, 33, "unknown unit 'counts'"},
      {"ESM velocity", [] {
         lines f = fitwave::read_lines(fixtures + "esm.ASC");
         f[49] = "DATA_TYPE: VELOCITY";
         return fitwave::read_esm(f);
       }, 50, "not an acceleration record"},
      {"ESM truncated", [] {
         lines f = fitwave::read_lines(fixtures + "esm.ASC");
         // Dropping the last line leaves 8 of the 9 values NDATA states.
         f.pop_back();
         return fitwave::read_esm(f);
       }, 72, "the file ends after 8 of NDATA = 9 values"},
      {"COSMOS unknown unit", [] {
         lines f = fitwave::read_lines(fixtures + "cosmos.V2");
         f[44] = "      12 acceleration pts, approx    0 secs, units=counts (50), Format=(8F10.5)";
         return fitwave::read_cosmos(f);
       }, 45, "no unit known"},
      {"COSMOS without a sampling interval", [] {
         lines f = fitwave::read_lines(fixtures + "cosmos.V2");
         f[35].replace(13, 13, "  -999.000000");  // real header value 62
         return fitwave::read_cosmos(f);
       }, 36, "the sampling interval (real header value 62) is -999 ms"},
      {"COSMOS cut in its last acceleration value", [] {
         lines f = fitwave::read_lines(fixtures + "cosmos.V2");
         f.resize(47);
         f[46].resize(37);
         return fitwave::read_cosmos(f, false);
       }, 47, "the last value '-7.00' is cut short (it ends before its field of 10 characters)"},
      {"SMC velocity", [] {
         lines f = fitwave::read_lines(fixtures + "smc.smc");
         f[0] = "3 VELOCITY";
         return fitwave::read_smc(f);
       }, 1, "not an acceleration record"},
      {"SMC cut in the exponent", [] {
         lines f = fitwave::read_lines(fixtures + "smc.smc");
         // Drops the last character of the last value, leaving "6.2500000E-0".
         f.back().pop_back();
         return fitwave::read_smc(f, false);
       }, 31, "the last value '6.2500000E-0' is cut short"},
      {"SMC short", [] {
         lines f = fitwave::read_lines(fixtures + "smc.smc");
         // Dropping the last line leaves 10 of the 12 samples.
         f.pop_back();
         return fitwave::read_smc(f);
       }, 30, "the file ends after 10 of the 12 samples"},
      {"time table without a unit", [] { return fitwave::read_time_table({"time acceleration", "0 1", "1 2"}); }, 1,
       "no unit of acceleration in the header ('time acceleration')"},
      {"time table in ms", [] { return fitwave::read_time_table({"t [ms] a [g]", "0 1", "10 2"}); }, 1,
       "times in ms"},
      {"time table of two units", [] { return fitwave::read_time_table({"acc [g]", "# or [gal]", "0 1", "1 2"}); }, 2,
       "two units"},
      {"time table uneven", [] {
         return fitwave::read_time_table({"t a[g]", "0.000 1", "0.010 2", "0.020 3", "0.040 3", "0.050 1"});
       }, 5, "time 0.04 s is 0.02 s after the one before it"},
      {"time table cut in its last time", [] {
         // The last row holds a time and no value, so the file is taken as truncated.
         return fitwave::read_time_table({"t [s], a [g]", "0.000 1", "0.010 2", "0.020 3", "0.03"}, false);
       }, 5, "the last row holds only '0.03': the file is truncated"},
      {"time table cut in its last value", [] {
         // "0.0" has one decimal where the values above have three, and no line end follows it.
         return fitwave::read_time_table({"t [s], a [g]", "0.000 1.250", "0.010 -2.125", "0.020 0.0"}, false);
       }, 4, "the last value '0.0' is cut short"},
      {"text bad number", [&] { return fitwave::read_text({"# c", "1 2 3", "4 five 6"}, text); }, 3,
       "'five' is not a number"},
      {"text fewer samples than the count", [&] { return fitwave::read_text({"1 2", "# c", "3 4", ""}, counted); },
       3, "the file ends after 4 of the 5 samples"},
      {"text column missing", [&] { return fitwave::read_text({"0 1", "0.01"}, column); }, 2,
       "no value in column 2"},
      {"text without a value", [&] { return fitwave::read_text({"# only", "# comments"}, text); }, 2,
       "no samples found"},
  };
  for (const malformed& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.place().line, c.line) << c.what << ": " << e.what();
      // what() must carry the "line N: " form too, not only place().
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": "), std::string::npos)
          << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A file cut inside its last value still reads as numbers: 2.3375500E-05
// cut to 2.3375500E-0 is 2.3e-0 g, 2292 gal. The cut value is told from a
// whole one by the layout of the values before it; a file whose only flaw is
// a missing final line end is kept.
struct ending {
  const char* what;
  // Each reader is a function of the line-end flag, so one input can be tried both ways.
  std::function<fitwave::accelerogram(bool last_line_ended)> read;
  bool last_line_ended;
  int line;             // the line refused; 0: accepted
  const char* message;  // part of the refusal
};

TEST(Importers, LastValueCutShortIsRefusedAndAMissingLineEndAloneIsNot) {
  // NPTS 7: two full lines of three values plus one value on the last line.
  const lines at2_head = {"PEER", "x", "ACCELERATION TIME SERIES IN UNITS OF G", "NPTS=    7, DT=   .0100 SEC"};
  // E15.7 right-aligned, as the NGA files are.
  const std::string full = "  0.2332800E-04 -0.1370500E-04  0.2370500E-04";
  // Builds a reader of the fixed head, two full lines and the given last line; full values end at
  // characters 15, 30 and 45.
  auto at2 = [&](const std::string& last) {
    return [=](bool ended) { return fitwave::read_at2(concat(at2_head, {full, full, last}), ended); };
  };
  fitwave::text_options text;
  text.dt = 0.01;
  text.unit = fitwave::accel_unit::g;
  // plain reads every value, column2 only the second column, both in g at 0.01 s.
  auto plain = [&](lines l) { return [=](bool ended) { return fitwave::read_text(l, text, ended); }; };
  fitwave::text_options second = text;
  second.column = 2;
  auto column2 = [&](lines l) { return [=](bool ended) { return fitwave::read_text(l, second, ended); }; };
  // K-NET counts right-aligned in fields of 8, the last line of four.
  auto knet = [&](const std::string& last) {
    // Twelve full lines of eight counts plus a last line of four make 100, as 1 s at 100 Hz asks;
    // fields end at multiples of 8, so a whole last count ends at 32 and "-1" at 31.
    return [=](bool ended) {
      lines d;
      for (int k = 0; k < 12; ++k) d.push_back("      12      24      35      43      49      52      51      47");
      d.push_back(last);
      return fitwave::read_knet(concat(knet_header(), d), ended);
    };
  };
  // Left-aligned text shows a cut only through its decimals; whole numbers, or free layouts with
  // varying decimals, cannot show it, so without a line end they are refused as possibly
  // truncated.
  const ending cases[] = {
      {"AT2 whole, line end", at2("  0.2337550E-04"), true, 0, ""},
      {"AT2 whole, no line end", at2("  0.2337550E-04"), false, 0, ""},
      {"AT2 cut in the exponent", at2("  0.2337550E-0"), false, 7, "the last value '0.2337550E-0' is cut short"},
      {"AT2 cut in the exponent, line end added", at2("  0.2337550E-0"), true, 7, "the file is truncated"},
      {"AT2 cut in the mantissa", at2("  0.23375"), false, 7,
       "it ends at character 9 of its line, where the values above it end at 15"},
      {"AT2 cut after the sign", at2("  0.2337550E-"), false, 7, "the file is truncated"},
      {"K-NET whole, no line end", knet("     -28     -25     -19     -10"), false, 0, ""},
      {"K-NET cut in the last count", knet("     -28     -25     -19     -1"), false, 20, "where the values above it end at 32"},
      // Left-aligned, so only the decimals show the layout.
      {"text same decimals, cut", plain({"0.00630", "-0.00128", "0.0"}), false, 3,
       "1 decimal and no exponent digit, where every value before it has 5 decimals"},
      {"text same decimals, cut, line end added", plain({"0.00630", "-0.00128", "0.0"}), true, 3, "is cut short"},
      {"text same decimals, whole, no line end", plain({"0.00630", "-0.00128", "0.00021"}), false, 0, ""},
      {"text whole numbers, no line end", plain({"12", "-5", "3", "7"}), false, 4, "may be truncated"},
      {"text free layout, line end", plain({"0.5 -1.25", "0.125 2", "3.5 0.25"}), true, 0, ""},
      {"text free layout, no line end", plain({"0.5 -1.25", "0.125 2", "3.5 0.25"}), false, 3,
       "the file ends without a line end right after '0.25'"},
      // The second column of a time table: the time column shows the last row whole.
      {"column of a time table, last time on the grid", column2({"0.00 0.5", "0.01 -1.25", "0.02 3", "0.03 0.25"}),
       false, 0, ""},
      {"column of a time table, last time off the grid", column2({"0.00 0.5", "0.01 -1.25", "0.02 3", "0.3 0.25"}),
       false, 4, "may be truncated"},
      {"text ending in a comment without a line end", plain({"0.5 -1.25", "0.125 2", "# end"}), false, 0, ""},
  };
  for (const ending& c : cases) {
    try {
      c.read(c.last_line_ended);
      EXPECT_EQ(c.line, 0) << c.what << ": accepted";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.place().line, c.line) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A plain file's header may state its count; without --count, fewer values
// are a truncated file and more are said, never taken silently.
TEST(Importers, PlainTextHeldAgainstTheCountItsHeaderStates) {
  fitwave::text_options o;
  o.dt = 0.02;
  o.unit = fitwave::accel_unit::g;
  // The second header line states 5; two data lines of four give 8 values, kept with a warning
  // rather than refused.
  const lines head = {"#El Centro", "#5 points at equal spacing of 0.02 sec"};
  const fitwave::accelerogram padded = fitwave::read_text(concat(head, {"1 2 3 4", "5 0 0 0"}), o);
  EXPECT_EQ(padded.gal.size(), 8u);
  ASSERT_EQ(padded.warnings.size(), 1u);
  EXPECT_NE(padded.warnings[0].find("8 values read, but line 2 says 5"), std::string::npos) << padded.warnings[0];
  EXPECT_NE(padded.warnings[0].find("give --count 5"), std::string::npos) << padded.warnings[0];
  // Exactly 5 values: no warning.
  EXPECT_TRUE(fitwave::read_text(concat(head, {"1 2 3 4", "5"}), o).warnings.empty());
  EXPECT_TRUE(fitwave::read_text({"# NPTS = 3", "1", "2", "3"}, o).warnings.empty());
  try {
    fitwave::read_text({"# NPTS = 4", "1", "2", "3"}, o);
    ADD_FAILURE() << "three values of four accepted";
  } catch (const fitwave::error& e) {
    EXPECT_EQ(e.place().line, 4);
    EXPECT_NE(std::string(e.what()).find("ends after 3 values, but line 1 says 4"), std::string::npos) << e.what();
  }
  // With count set, the header's count is not held against the file and no warning is given.
  o.count = 4;  // the user's count rules
  EXPECT_TRUE(fitwave::read_text(concat(head, {"1 2 3 4", "5 0 0 0"}), o).warnings.empty());
}

// fitwave reads the wave file with its free-form reader: the count, dt on the
// next line, then the samples. What the importer writes must come back as
// the same interval and the samples to their last written decimal.
class string_lines : public fw::line_reader {
 public:
  // Splits text on '\n' only, so any CR stays at the end of its line.
  explicit string_lines(const std::string& text) : text_(text) {}
  fw::line_status next_line(std::string_view& line) override {
    if (pos_ >= text_.size()) return fw::line_status::end_of_file;
    std::size_t end = text_.find('\n', pos_);
    line = std::string_view(text_).substr(pos_, end - pos_);
    pos_ = end + 1;
    return fw::line_status::ok;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

TEST(Importers, WaveFileReadsBackThroughFitwavesReader) {
  // Intervals that are exact binary fractions and ones that are not; each must read back
  // bit-exact.
  for (double dt : {0.01, 0.005, 0.0025, 1.0 / 128.0, 1.0 / 256.0}) {
    fitwave::accelerogram r;
    r.dt = dt;
    // Samples with more decimals than the file keeps, a tiny one and a quotient with no short
    // decimal form.
    r.gal = {0.0, 1234.5678912, -0.0000004, -98.7654321, 7845.0 / 8223790.0};
    const std::string text = fitwave::wave_file_text(r);
    // The count is right-justified in 12 characters on its own line.
    EXPECT_EQ(text.substr(0, 13), "           5\n");
    string_lines in(text);
    std::int32_t n = 0;
    double read_dt = 0.0;
    std::vector<double> samples(5);
    const fw::list_item count[] = {fw::int_item(n)};
    const fw::list_item interval[] = {fw::real_item(read_dt)};
    // Sized by the known 5 samples.
    const fw::list_item values[] = {fw::reals_item(samples.data(), 5)};
    ASSERT_EQ(fw::read_list(in, count), fw::list_status::ok);
    ASSERT_EQ(fw::read_list(in, interval), fw::list_status::ok);
    ASSERT_EQ(fw::read_list(in, values), fw::list_status::ok);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(read_dt, dt);
    // The allowance is just over half of 1e-6, the most a value rounded to six decimals can differ
    // from it.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(samples[k], r.gal[k], 5.000001e-7) << "dt " << dt << " sample " << k;
  }
}

}  // namespace
